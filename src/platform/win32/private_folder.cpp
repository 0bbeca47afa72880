#include "platform/win32/private_folder.h"

#include <string.h>
#include <wincrypt.h>

namespace {

const i32 kRandomBytes = 8;
const DWORD kSddlRevision = 1;
// A name someone else took before us is a sign of an attack or of bad luck:
// a few fresh names, then a clear failure rather than a folder we did not make.
const i32 kNamesToTry = 8;

// Functions that Windows 95, 98, ME or NT 4 lack: looked up at run time, so
// that the programs still start there.
typedef BOOL(WINAPI* AcquireContextFn)(HCRYPTPROV*, LPCSTR, LPCSTR, DWORD, DWORD);
typedef BOOL(WINAPI* GenRandomFn)(HCRYPTPROV, DWORD, BYTE*);
typedef BOOL(WINAPI* ReleaseContextFn)(HCRYPTPROV, DWORD);
typedef BOOL(WINAPI* SidToTextFn)(PSID, LPSTR*);
typedef BOOL(WINAPI* TextToDescriptorFn)(LPCSTR, DWORD, PSECURITY_DESCRIPTOR*, PULONG);
typedef BOOL(WINAPI* TokenInformationFn)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);

FARPROC Advapi(const char* name) {
  HMODULE advapi = GetModuleHandleA("advapi32.dll");
  return advapi ? GetProcAddress(advapi, name) : nullptr;
}

bool IsWindows9x() { return (GetVersion() & 0x80000000u) != 0; }

bool RandomBytes(BYTE* bytes, DWORD count) {
  AcquireContextFn acquire = (AcquireContextFn)(void*)Advapi("CryptAcquireContextA");
  GenRandomFn generate = (GenRandomFn)(void*)Advapi("CryptGenRandom");
  ReleaseContextFn release = (ReleaseContextFn)(void*)Advapi("CryptReleaseContext");
  HCRYPTPROV provider;
  if (!acquire || !generate || !release ||
      !acquire(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
    return false;
  bool made = generate(provider, count, bytes) != 0;
  release(provider, 0);
  return made;
}

Text TempFolder() {
  char path[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof path, path);
  if (n == 0 || n >= sizeof path) return Text();
  Text folder(path, (i32)n);
  if (folder.Last() != '\\') folder += '\\';
  return folder;
}

Text HexName(const char* prefix, const BYTE* bytes) {
  static const char kDigits[] = "0123456789abcdef";
  Text name(prefix);
  for (i32 i = 0; i < kRandomBytes; i++) {
    name += kDigits[bytes[i] >> 4];
    name += kDigits[bytes[i] & 15];
  }
  return name;
}

// "D:P" protects the list from the parent's inheritable entries; OICI hands
// each entry down to the files and folders made inside.
Text AccessListText() {
  SidToTextFn sidToText = (SidToTextFn)(void*)Advapi("ConvertSidToStringSidA");
  TokenInformationFn tokenInformation = (TokenInformationFn)(void*)Advapi("GetTokenInformation");
  if (!sidToText || !tokenInformation) return Text();
  HANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return Text();
  // The owner that new objects get: the administrators for an elevated
  // administrator (not the same user's unelevated processes), SYSTEM for SYSTEM.
  DWORD owner[64];
  DWORD size = 0;
  LPSTR sid = nullptr;
  bool known = tokenInformation(token, TokenOwner, owner, sizeof owner, &size) &&
               sidToText(((TOKEN_OWNER*)owner)->Owner, &sid);
  CloseHandle(token);
  if (!known) return Text();
  Text list = Text("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;") + sid + ")";
  LocalFree(sid);
  return list;
}

PSECURITY_DESCRIPTOR DescriptorFromText(const Text& list) {
  TextToDescriptorFn textToDescriptor =
      (TextToDescriptorFn)(void*)Advapi("ConvertStringSecurityDescriptorToSecurityDescriptorA");
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!textToDescriptor || list.Empty() || !textToDescriptor(list.c_str(), kSddlRevision, &descriptor, nullptr))
    return nullptr;
  return descriptor;
}

PSECURITY_DESCRIPTOR PrivateDescriptor() { return DescriptorFromText(AccessListText()); }

// The folder just made, opened as itself (a reparse point is not followed)
// and checked to be a plain folder.
HANDLE HoldFolder(const Text& path) {
  HANDLE folder = CreateFileA(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(folder, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          FILE_ATTRIBUTE_DIRECTORY) {
    CloseHandle(folder);
    return nullptr;
  }
  return folder;
}

bool IsDotName(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

}  // namespace

PrivateFolderResult MakePrivateFolder(const char* prefix, TPrivateFolder& folder) {
  folder.Path.Clear();
  folder.Hold = nullptr;
  Text parent = TempFolder();
  if (parent.Empty()) return PrivateFolderNoTempFolder;
  bool old = IsWindows9x();
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, nullptr, FALSE};
  if (!old) {
    attributes.lpSecurityDescriptor = PrivateDescriptor();
    if (!attributes.lpSecurityDescriptor) return PrivateFolderNoAccessList;
  }
  PrivateFolderResult result = PrivateFolderNotMade;
  for (i32 attempt = 0; attempt < kNamesToTry; attempt++) {
    BYTE bytes[kRandomBytes];
    if (!RandomBytes(bytes, sizeof bytes)) {
      // Windows 95 without the crypto API: there every user may do anything,
      // and a name nobody holds is all there is to get.
      if (!old) {
        result = PrivateFolderNoRandom;
        break;
      }
      DWORD mixed[2] = {GetTickCount() * 2654435761u + (DWORD)attempt, GetCurrentProcessId()};
      memcpy(bytes, mixed, sizeof bytes);
    }
    Text path = parent + HexName(prefix, bytes);
    if (!CreateDirectoryA(path.c_str(), old ? nullptr : &attributes)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      break;
    }
    folder.Hold = old ? nullptr : HoldFolder(path);
    if (!old && !folder.Hold) {
      RemoveDirectoryA(path.c_str());
      break;
    }
    folder.Path = path;
    result = PrivateFolderMade;
    break;
  }
  if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
  return result;
}

void RemovePrivateFolder(TPrivateFolder& folder) {
  if (folder.Hold) CloseHandle(folder.Hold);
  folder.Hold = nullptr;
  if (!folder.Path.Empty()) DeleteTreeWithoutLinks(folder.Path);
}

void DeleteTreeWithoutLinks(const Text& folder) {
  DWORD own = GetFileAttributesA(folder.c_str());
  if (own == INVALID_FILE_ATTRIBUTES || !(own & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (own & FILE_ATTRIBUTE_REPARSE_POINT) {
    RemoveDirectoryA(folder.c_str());
    return;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (IsDotName(found.cFileName)) continue;
      Text path = folder + "\\" + found.cFileName;
      DWORD kind = found.dwFileAttributes;
      bool link = (kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      bool isFolder = (kind & FILE_ATTRIBUTE_DIRECTORY) != 0;
      // A link's own attributes are not touched: changing them may reach its target.
      if (!link && (kind & FILE_ATTRIBUTE_READONLY)) SetFileAttributesA(path.c_str(), kind & ~FILE_ATTRIBUTE_READONLY);
      if (isFolder && !link)
        DeleteTreeWithoutLinks(path);
      else if (isFolder)
        RemoveDirectoryA(path.c_str());
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

HANDLE OpenDenyWrite(const Text& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool MakeFolderWithAccessList(const Text& path, const char* accessList) {
  if (IsWindows9x()) return CreateDirectoryA(path.c_str(), nullptr) != 0;
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, DescriptorFromText(accessList), FALSE};
  if (!attributes.lpSecurityDescriptor) return false;
  bool made = CreateDirectoryA(path.c_str(), &attributes) != 0;
  LocalFree(attributes.lpSecurityDescriptor);
  return made;
}
