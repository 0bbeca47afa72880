// A block header, held in memory always in the 64-bit layout so that
// readers find every field at one fixed offset whatever the archive stored.
#pragma once
#include "archive/header_layout.h"
#include "common/types.h"

struct TBlockHeader {
  u8 Bytes[kHeaderBufferSize];

  u16 HeadCrc() const { return GetLe16(Bytes + kHeadCrcOffset); }
  u16 HeadSize() const { return GetLe16(Bytes + kHeadSizeOffset); }
  u8 HeadType() const { return Bytes[kHeadTypeOffset]; }
  u16 HeadFlags() const { return GetLe16(Bytes + kHeadFlagsOffset); }
  bool Has(u16 flag) const { return (HeadFlags() & flag) != 0; }
  bool IsFile() const { return HeadType() == kTypeFile; }

  u64 AddSize() const { return GetLe64(Bytes + kAddSizeOffset); }
  u64 OrigSize() const { return GetLe64(Bytes + kOrigSizeOffset); }
  u32 FileTime() const { return GetLe32(Bytes + kFileTimeOffset); }
  u32 FileAttr() const { return GetLe32(Bytes + kFileAttrOffset); }
  u32 FileCrc() const { return GetLe32(Bytes + kFileCrcOffset); }
  u8 Method() const { return Bytes[kMethodOffset]; }
  u16 MethodParams() const { return GetLe16(Bytes + kMethodParamsOffset); }
  i32 DictExponent() const { return EntryDictExponent(Method(), MethodParams()); }
  u16 NameSize() const { return GetLe16(Bytes + kNameSizeOffset); }
  // NameSize bytes, not NUL-terminated; ReadHeader guarantees they lie inside Bytes.
  const char* FileName() const { return (const char*)Bytes + kFileNameOffset; }
  char* FileName() { return (char*)Bytes + kFileNameOffset; }
};
