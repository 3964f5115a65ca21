# The Windows floors and programs:
#
#   toolkit             floor 2: the Win32 toolkit (app/toolkit/)
#   program             floor 3 without WinMain (app/, numtext/, uMain/,
#                       weblink/) and, as interface sources, the resources;
#                       a test program that links it can build TForm1 in its
#                       own process
#   Accuracy            the program (Accuracy.exe)
#   AccuracyBrokenForm  the same program with a TFORM1 that cannot be read,
#                       so that start-up ends in the fatal-fault box, exit 1
#   AccuracyFaults      the same program, whose system calls named by the
#                       variable ACCURACY_INJECT fail (tests/e2e/
#                       fault_injection_startup.cpp)

# Every Windows program of the build: no link time in the PE header (the same
# commit gives the same bytes), and stripped in the optimised builds, which
# are what ships and what the end-to-end tests drive (scripts/release.sh).
add_link_options(-Wl,--no-insert-timestamp $<$<CONFIG:Release,MinSizeRel>:-s>)

# Settings that every compiled Windows source needs.
add_library(windows_settings INTERFACE)
target_compile_definitions(windows_settings INTERFACE
  UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)
target_include_directories(windows_settings INTERFACE ${PROJECT_SOURCE_DIR})
# Only DLLs that are KnownDLLs on every Windows the program runs on: the
# loader takes those from the system folder, never from the program's own,
# where a file planted beside a downloaded program would be found first. Any
# other DLL is loaded at run time from the system folder
# (app/toolkit/system_function.h); tools/check_release_exe.py holds the list.
target_link_libraries(windows_settings INTERFACE user32 gdi32 ole32 shell32)

sources_of_folders(toolkit_sources app/toolkit)
add_library(toolkit STATIC ${toolkit_sources})
target_link_libraries(toolkit PUBLIC window_description core windows_settings PRIVATE strict_warnings no_build_paths)

# Floor 3 is compiled once and linked into the library and into the
# broken-form program; WinMain stays out of the library.
sources_of_folders(program_sources ${FLOOR_PROGRAM})
list(FILTER program_sources EXCLUDE REGEX "/app/(main|processor_check)\\.cpp$")
add_library(program_objects OBJECT ${program_sources})
target_include_directories(program_objects PRIVATE ${GENERATED_DIR})
target_link_libraries(program_objects PUBLIC toolkit form1_names PRIVATE strict_warnings no_build_paths)

# Resources. windres reads its scripts as UTF-8 (the default code page
# would garble any non-ASCII text in them).
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")
function(add_resource_objects name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PRIVATE
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/uMain ${GENERATED_DIR})
endfunction()

add_resource_objects(calculator_resources app/app.rc uMain/uMain.rc)
add_resource_objects(broken_form_resources app/app.rc uMain/uMain.rc)
target_compile_definitions(broken_form_resources PRIVATE TFORM1_BROKEN)
set_property(SOURCE app/app.rc APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_SOURCE_DIR}/app/app.manifest ${PROJECT_SOURCE_DIR}/app/mainicon.ico)
set_property(SOURCE uMain/uMain.rc APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_SOURCE_DIR}/uMain/TFORM1.txt ${PROJECT_SOURCE_DIR}/uMain/TFORM1_broken.txt)

add_library(program STATIC $<TARGET_OBJECTS:program_objects>)
target_link_libraries(program PUBLIC toolkit form1_names)
# Resources in a static library are never pulled into a program, so the
# programs that link the library compile them in themselves.
target_sources(program INTERFACE $<TARGET_OBJECTS:calculator_resources>)

add_executable(Accuracy WIN32 app/main.cpp)
target_link_libraries(Accuracy PRIVATE program strict_warnings no_build_paths)

add_executable(AccuracyBrokenForm WIN32 app/main.cpp
  $<TARGET_OBJECTS:program_objects> $<TARGET_OBJECTS:broken_form_resources>)
target_link_libraries(AccuracyBrokenForm PRIVATE toolkit form1_names strict_warnings no_build_paths)

# Its own import table is patched before WinMain: the program's code is the
# one that ships.
add_executable(AccuracyFaults WIN32 app/main.cpp
  tests/e2e/fault_injection.cpp tests/e2e/fault_injection_startup.cpp)
target_link_libraries(AccuracyFaults PRIVATE program strict_warnings no_build_paths)

# The entry point of the three programs checks for SSE2 before the C
# run-time starts (app/processor_check.cpp): compiled without SSE, so that it
# can run on a processor that lacks it.
# A 64-bit build (only the start-up benchmark's native stand-in makes one)
# has SSE2 by definition, and its symbols carry no leading underscore.
add_library(processor_check OBJECT app/processor_check.cpp)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_options(processor_check PRIVATE -mno-sse -mno-mmx -mfpmath=387)
  set(entry_symbol _AccuracyEntry)
else()
  set(entry_symbol AccuracyEntry)
endif()
target_link_libraries(processor_check PRIVATE windows_settings strict_warnings no_build_paths)
foreach(exe Accuracy AccuracyBrokenForm AccuracyFaults)
  target_sources(${exe} PRIVATE $<TARGET_OBJECTS:processor_check>)
  target_link_options(${exe} PRIVATE -Wl,-e,${entry_symbol})
  # Sections that start on a page in the file as in memory: Wine then maps
  # the image from the file, shared, where with the default 512-byte
  # alignment it copies all of it into the process's private memory (some
  # 380 KiB). Windows maps either.
  target_link_options(${exe} PRIVATE -Wl,--file-alignment=4096)
endforeach()
