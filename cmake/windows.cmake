# MinGW build: the stub (small: no exceptions, no RTTI, no libstdc++ containers),
# the Windows builder and, for x86_64, the Wine test helper.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${SRC}/platform/win32/*.cpp)
set(STUB_WIN32_SOURCES "")
foreach(sub ${SUBSYSTEMS})
  file(GLOB found CONFIGURE_DEPENDS ${SRC}/${sub}/win32/*.cpp)
  list(APPEND STUB_WIN32_SOURCES ${found})
endforeach()

# Every section takes whole 512-byte blocks of the file. The linker's own
# script, changed so that the stub has fewer sections to pad: the read-only
# data (constants, strings, jump tables) go into the code section, which is
# read-only too, and the few initialised variables into the import section,
# which is writable too (together about 1 KB). Should the script's text ever
# differ from what is looked for here, the stub is linked with the plain
# script (and is that much larger).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=ld OUTPUT_VARIABLE stub_ld
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${stub_ld} --verbose OUTPUT_VARIABLE ld_verbose)
string(REGEX MATCH "\n=+\n(.*)\n=+\n" found "${ld_verbose}")
set(script "${CMAKE_MATCH_1}")
string(REGEX MATCH "  \\.rdata BLOCK\\(__section_alignment__\\) :\n  {\n(.*)\n  }\n(  __rt_psrelocs_size = [^\n]*\n(  _*RUNTIME_PSEUDO_RELOC_LIST[_A-Z]* = [^\n]*\n)+)"
       rdata "${script}")
set(rdata_body "${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}")
set(data_head "  .data BLOCK(__section_alignment__) :\n  {\n")
string(FIND "${script}" "${data_head}" data_at)
set(idata_end "    KEEP (SORT(*)(.idata$7))\n")
string(FIND "${script}" "${idata_end}" idata_end_at)
string(FIND "${script}" "    PROVIDE (etext = .);" text_end)
if(found AND rdata AND text_end GREATER 0 AND data_at GREATER 0 AND idata_end_at GREATER 0)
  string(SUBSTRING "${script}" ${data_at} -1 data)
  string(FIND "${data}" "\n  }\n" data_length)
  math(EXPR data_length "${data_length} + 5")
  string(SUBSTRING "${data}" 0 ${data_length} data)
  string(LENGTH "${data_head}" head_length)
  math(EXPR body_length "${data_length} - ${head_length} - 4")
  string(SUBSTRING "${data}" ${head_length} ${body_length} data_body)
  string(REPLACE "${rdata}" "" script "${script}")
  string(REPLACE "${data}" "" script "${script}")
  string(REPLACE "    PROVIDE (etext = .);" "${rdata_body}    PROVIDE (etext = .);" script "${script}")
  string(REPLACE "${idata_end}" "${idata_end}${data_body}" script "${script}")
  file(WRITE ${CMAKE_BINARY_DIR}/stub-sections.ld "${script}")
  set(STUB_SECTIONS -Wl,-T,${CMAKE_BINARY_DIR}/stub-sections.ld)
  set(STUB_LINK_DEPENDS ${CMAKE_BINARY_DIR}/stub-sections.ld)
else()
  message(WARNING "the linker's script is not as expected: the stub keeps its usual sections")
  set(STUB_SECTIONS "")
  set(STUB_LINK_DEPENDS "")
endif()

# No -fdata-sections: with it MinGW's GCC puts zero-initialised globals (the
# decoder's and extraction's buffers) into .data$NAME, where they take file space.
# Link-time optimisation lets the linker inline and drop across files: about
# 6 KB of the i686 stub. -Oz is GCC's smallest code (0.5 KB below -Os); no
# frame pointer, 0.5 KB; functions called once not inlined, 2 KB (measured:
# inlining them into large callers costs more than the calls).
set(STUB_SIZE -Oz -fomit-frame-pointer -fno-inline-functions-called-once)
set(STUB_FLAGS ${STUB_SIZE} -flto -fno-exceptions -fno-rtti -ffunction-sections
    -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector)
# Without the C runtime's start-up files (startup/win32/program_entry.cpp).
# Linked with symbols: scripts/check-stub.sh lists the largest functions, then
# strips the file.
set(STUB_LINK ${STUB_SIZE} -flto-partition=one -flto=2 -static -mwindows -nostartfiles
    -Wl,--gc-sections -Wl,--dynamicbase -Wl,--nxcompat ${STUB_SECTIONS})
# The entry point is named, or link-time optimisation would drop it and
# everything it reaches. The run-time libraries come first among the stub's
# libraries: linked only at the end, as the compiler driver adds them, ld 2.40
# crashes resolving the entry point's references after link-time optimisation.
set(STUB_RUNTIME_LIBS mingw32 gcc mingwex msvcrt)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  list(APPEND STUB_LINK -Wl,--high-entropy-va -Wl,-e,WinMainCRTStartup)
else()
  list(APPEND STUB_LINK -Wl,-e,_WinMainCRTStartup)
  # 32-bit Windows only promises a 4-byte aligned stack, and the stub uses no
  # SSE: keeping 16-byte alignment costs an adjustment in every call.
  list(APPEND STUB_FLAGS -mpreferred-stack-boundary=2)
  list(APPEND STUB_LINK -mpreferred-stack-boundary=2)
  # Arguments pushed rather than stored into a reserved area, which needs
  # re-adjusting after every call of a Win32 function (they remove their own
  # arguments): about 9 KB. GCC reserves the area whenever it probes the
  # stack, so there is no probing. Windows grows the stack one guard page at a
  # time, which is safe while no frame skips a page: a frame of more than
  # 4000 bytes, or one of variable size, is an error (use a static buffer).
  set(STUB_STACK -mno-stack-arg-probe -mno-accumulate-outgoing-args -Werror=frame-larger-than=4000
      -Werror=vla)
  list(APPEND STUB_FLAGS ${STUB_STACK})
  list(APPEND STUB_LINK ${STUB_STACK})
endif()

# The decoder's inner loops and the check value decide how long an
# installation takes: they are built for speed (with their helpers inlined),
# the rest for size. Without padding to align functions, loops and jump
# targets they are 960 bytes smaller and decode as fast (measured natively,
# alternating runs of the decoding bench). Table building stays at -O2 too:
# at -Os decoding was 3% slower.
set_source_files_properties(${SRC}/decode/lz_decoder.cpp ${SRC}/decode/bit_input.cpp
                            ${SRC}/decode/huffman.cpp ${SRC}/decode/lz_filters.cpp
                            ${SRC}/decode/sound_decoder.cpp ${SRC}/decode/picture_decoder.cpp
                            ${SRC}/common/crc32.cpp
                            PROPERTIES COMPILE_OPTIONS "-O2;-fno-lto;-finline-functions-called-once;-fno-align-functions;-fno-align-jumps;-fno-align-loops;-fno-align-labels")
# Without partial redundancy elimination the sound and picture loops are 340
# bytes smaller and decode as fast (same bench, three alternating runs each).
set_property(SOURCE ${SRC}/decode/sound_decoder.cpp ${SRC}/decode/picture_decoder.cpp
             APPEND PROPERTY COMPILE_OPTIONS -fno-tree-pre)

add_executable(setup ${CORE_SOURCES} ${PLATFORM_SOURCES} ${STUB_WIN32_SOURCES}
               ${SRC}/dialogs/resources/stub.rc)
target_include_directories(setup PRIVATE ${SRC})
target_compile_options(setup PRIVATE ${WARNINGS} $<$<COMPILE_LANGUAGE:CXX>:${STUB_FLAGS}>)
target_compile_definitions(setup PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX QX_STUB)
target_link_options(setup PRIVATE ${STUB_LINK})
target_link_libraries(setup PRIVATE ${STUB_RUNTIME_LIBS} comctl32 shell32 ole32 oleaut32 uuid advapi32 gdi32 user32 kernel32)
set_target_properties(setup PROPERTIES OUTPUT_NAME setup LINK_DEPENDS "${STUB_LINK_DEPENDS}")
add_custom_command(TARGET setup POST_BUILD
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-stub.sh $<TARGET_FILE:setup> ${CMAKE_SYSTEM_PROCESSOR}
  VERBATIM)

# The builder for Windows: the same core, with the full standard library.
add_executable(quorvix ${CORE_SOURCES} ${PLATFORM_SOURCES} ${BUILDER_SOURCES} ${SRC}/builder/main.cpp)
target_include_directories(quorvix PRIVATE ${SRC} ${HOST_LIBS})
target_compile_options(quorvix PRIVATE ${WARNINGS} -O2)
target_compile_definitions(quorvix PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX FMT_HEADER_ONLY)
target_link_options(quorvix PRIVATE -static -s)

# Test helpers (x86_64 only, run under Wine): each folder in tests/helper is one
# console program named after it, and so is each .cpp file lying there alone.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  file(GLOB helper_entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/helper/*)
  foreach(entry ${helper_entries})
    get_filename_component(name ${entry} NAME_WE)
    if(IS_DIRECTORY ${entry})
      file(GLOB sources CONFIGURE_DEPENDS ${entry}/*.cpp)
    elseif(entry MATCHES "\\.cpp$")
      set(sources ${entry})
    else()
      continue()
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${WARNINGS} -O2)
    target_compile_definitions(${name} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_options(${name} PRIVATE -static)
    target_link_libraries(${name} PRIVATE ole32 uuid shell32 comctl32 gdi32 user32 kernel32)
  endforeach()
endif()

# qxextract runs the stub's extraction engine with its Win32 host under Wine:
# the portable core and the Win32 files the engine reaches, no wizard.
if(TARGET qxextract)
  target_sources(qxextract PRIVATE ${CORE_SOURCES} ${PLATFORM_SOURCES}
    ${SRC}/app/win32/win32_extract_host.cpp
    ${SRC}/dialogs/win32/file_exists_dialog.cpp
    ${SRC}/dialogs/win32/password_dialogs.cpp
    ${SRC}/dialogs/win32/question_texts.cpp
    ${SRC}/dialogs/win32/next_volume_dialog.cpp
    ${SRC}/dialogs/win32/folder_browser.cpp
    ${SRC}/dialogs/win32/dialog_windows.cpp
    ${SRC}/postinstall/win32/replace_at_restart_win32.cpp ${SRC}/postinstall/win32/logon_batch.cpp
    ${SRC}/startup/win32/windows_version_win32.cpp
    ${SRC}/startup/win32/message_box.cpp
    ${SRC}/startup/win32/window_helpers.cpp)
  target_include_directories(qxextract PRIVATE ${SRC})
  target_link_libraries(qxextract PRIVATE advapi32 shell32)
endif()

# ---- The stub's pictures --------------------------------------------------
# Bitmaps, icons and the progress animation are drawn at build time from the
# sources in tools/resources (nothing generated is committed) and found by
# stub.rc through an include path into the build folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(STUB_PICTURES_DIR ${CMAKE_BINARY_DIR}/stub-pictures)
set(STUB_PICTURES ${STUB_PICTURES_DIR}/wizard_side.bmp ${STUB_PICTURES_DIR}/header_picture.bmp
    ${STUB_PICTURES_DIR}/progress.avi ${STUB_PICTURES_DIR}/setup_32.icon
    ${STUB_PICTURES_DIR}/setup_16.icon ${STUB_PICTURES_DIR}/setup.group
    ${STUB_PICTURES_DIR}/destination_32.icon ${STUB_PICTURES_DIR}/destination.group)
file(GLOB STUB_PICTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/resources/*.py)
add_custom_command(OUTPUT ${STUB_PICTURES}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/resources/make_resources.py ${STUB_PICTURES_DIR}
  DEPENDS ${STUB_PICTURE_SOURCES}
  COMMENT "Drawing the stub's pictures" VERBATIM)
add_custom_target(stub_pictures DEPENDS ${STUB_PICTURES})
add_dependencies(setup stub_pictures)
# windres sees neither the pictures nor the included .rc files as inputs.
file(GLOB STUB_RC_PARTS CONFIGURE_DEPENDS ${SRC}/dialogs/resources/*.rc
     ${SRC}/dialogs/resources/dialogs/*.rc ${SRC}/dialogs/resources/languages/*.rc
     ${SRC}/dialogs/resources/*.manifest)
set_source_files_properties(${SRC}/dialogs/resources/stub.rc PROPERTIES
  INCLUDE_DIRECTORIES ${STUB_PICTURES_DIR}
  OBJECT_DEPENDS "${STUB_PICTURES};${STUB_RC_PARTS}")
# A Wine check of the same resource script: texts, templates, pictures.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  add_executable(qxrescheck ${CMAKE_SOURCE_DIR}/tests/resources/resource_check.cpp
                 ${SRC}/dialogs/resources/stub.rc)
  target_include_directories(qxrescheck PRIVATE ${SRC})
  target_compile_definitions(qxrescheck PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_options(qxrescheck PRIVATE -static)
  target_link_libraries(qxrescheck PRIVATE comctl32 gdi32 user32 kernel32)
  add_dependencies(qxrescheck stub_pictures)
endif()
# ---- end of the stub's pictures -------------------------------------------

# ---- The uninstaller --------------------------------------------------------
# uninstall.exe reads an installation's log and removes what it created. It
# keeps the stub's size discipline and checks. It links the two lowest floors
# whole (the linker drops what it does not reach) and, of the stub's folders
# above them, only the files it uses.
file(GLOB UNINSTALL_WIN32_SOURCES CONFIGURE_DEPENDS ${SRC}/uninstall/win32/*.cpp)
file(GLOB UNINSTALL_BASE_SOURCES CONFIGURE_DEPENDS ${SRC}/common/*.cpp ${SRC}/platform/*.cpp)
# Except the CRC: the uninstaller checks nothing with it, and its table builder,
# reached from the loops built without link-time optimisation, would stay in.
list(FILTER UNINSTALL_BASE_SOURCES EXCLUDE REGEX "/common/crc32[^/]*\\.cpp$")
add_executable(uninstall ${UNINSTALL_SOURCES} ${UNINSTALL_BASE_SOURCES} ${PLATFORM_SOURCES}
  ${SRC}/startup/command_line.cpp ${SRC}/startup/registry_macros.cpp
  ${SRC}/startup/windows_version.cpp ${SRC}/startup/win32/windows_version_win32.cpp
  ${SRC}/startup/win32/runtime.cpp ${SRC}/startup/win32/program_entry.cpp
  ${SRC}/startup/win32/dll_safety.cpp
  ${SRC}/extract/entry_names.cpp
  ${SRC}/postinstall/ini_text.cpp ${SRC}/postinstall/text_file.cpp ${SRC}/postinstall/path_rules.cpp ${SRC}/postinstall/replace_names.cpp
  ${SRC}/postinstall/win32/replace_at_restart_win32.cpp ${SRC}/postinstall/win32/logon_batch.cpp
  ${UNINSTALL_WIN32_SOURCES}
  ${SRC}/uninstall/resources/uninstall.rc)
target_include_directories(uninstall PRIVATE ${SRC})
target_compile_options(uninstall PRIVATE ${WARNINGS} $<$<COMPILE_LANGUAGE:CXX>:${STUB_FLAGS}>)
target_compile_definitions(uninstall PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX QX_STUB)
target_link_options(uninstall PRIVATE ${STUB_LINK})
set_target_properties(uninstall PROPERTIES LINK_DEPENDS "${STUB_LINK_DEPENDS}")
target_link_libraries(uninstall PRIVATE ${STUB_RUNTIME_LIBS} comctl32 shell32 advapi32 user32 kernel32)
add_dependencies(uninstall stub_pictures)
file(GLOB UNINSTALL_RC_PARTS CONFIGURE_DEPENDS ${SRC}/uninstall/resources/*.rc
     ${SRC}/uninstall/resources/languages/*.rc)
set_source_files_properties(${SRC}/uninstall/resources/uninstall.rc PROPERTIES
  INCLUDE_DIRECTORIES ${STUB_PICTURES_DIR}
  OBJECT_DEPENDS "${STUB_PICTURES};${SRC}/uninstall/resources/uninstall_ids.h;${UNINSTALL_RC_PARTS}")
add_custom_command(TARGET uninstall POST_BUILD
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-stub.sh $<TARGET_FILE:uninstall> ${CMAKE_SYSTEM_PROCESSOR}
  VERBATIM)

# qxsmallpe.exe: a program with the stub's sections, small enough for
# scripts/pe-headers.py to move its headers as it moves the i686 stub's (whose
# headers fit into one block only with the 32-bit header sizes). A Wine test
# runs it: this machine cannot run the i686 stub itself.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  add_executable(qxsmallpe ${CMAKE_SOURCE_DIR}/tests/pe/small_program.cpp)
  target_compile_options(qxsmallpe PRIVATE ${WARNINGS} -Os -fno-exceptions -fno-asynchronous-unwind-tables)
  target_link_options(qxsmallpe PRIVATE -nostartfiles -Wl,-e,Start -Wl,--dynamicbase -Wl,--nxcompat
                      -Wl,--high-entropy-va ${STUB_SECTIONS} -s)
  target_link_libraries(qxsmallpe PRIVATE kernel32)
  set_target_properties(qxsmallpe PROPERTIES LINK_DEPENDS "${STUB_LINK_DEPENDS}")
  add_custom_command(TARGET qxsmallpe POST_BUILD
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/pe-headers.py $<TARGET_FILE:qxsmallpe> VERBATIM)
endif()

# qxplant.dll: the DLL the planting test puts beside a package (x86_64 only).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  add_library(qxplant SHARED ${CMAKE_SOURCE_DIR}/tests/plant/qxplant.cpp)
  set_target_properties(qxplant PROPERTIES PREFIX "")
  target_compile_options(qxplant PRIVATE ${WARNINGS} -O2)
  target_link_options(qxplant PRIVATE -static)
endif()
