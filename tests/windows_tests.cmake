# End-to-end tests of the Windows program, run under Wine by CTest.
#
# The programs of the test kit (KIT_PROGRAMS below) run once, in the kit's
# run as a user runs it (the test test_kit); the others are CTest tests of
# their own.
#
# They need what scripts/lib/session.sh sets up: WINEPREFIX (a prefix with
# fonts and Managed=N) and DISPLAY (an X server). The tests at 144 dpi make a
# copy of that prefix with LogPixels 144 (fixture e2e_dpi144).

if(NOT TARGET Accuracy)
  message(STATUS "windows_tests: no Accuracy target yet; end-to-end tests skipped")
  return()
endif()

set(E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
set(E2E_WORK ${CMAKE_CURRENT_BINARY_DIR}/e2e-work)
set(E2E_PREFIX144 ${CMAKE_CURRENT_BINARY_DIR}/e2e-prefix144)
file(MAKE_DIRECTORY ${E2E_WORK})

add_library(e2e_window_driver STATIC e2e/window_driver.cpp)
target_include_directories(e2e_window_driver PUBLIC ${CMAKE_SOURCE_DIR} ${E2E_DIR})
target_compile_definitions(e2e_window_driver PUBLIC
  UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)
# The toolkit for LoadSystemFunction: the test programs start on Windows 7.
target_link_libraries(e2e_window_driver PUBLIC form1_names user32 gdi32 advapi32 PRIVATE toolkit strict_warnings)

# The driver as a command for the shell scripts that press real keys.
add_executable(windriver e2e/windriver_cli.cpp)
target_link_options(windriver PRIVATE -municode)
target_link_libraries(windriver PRIVATE e2e_window_driver strict_warnings)

# Unix paths handed to the tests as arguments (a list in a discovered test's
# ENVIRONMENT would be split); they reach them through Wine's drive Z:.
set(E2E_ARGS
  --accuracy-exe=$<TARGET_FILE:Accuracy>
  --broken-exe=$<TARGET_FILE:AccuracyBrokenForm>
  --work-dir=${E2E_WORK}
  --record-browser=${E2E_DIR}/record-browser.sh)

# Every test program runs under reap.sh, which ends what it leaves running.
# A driver that runs none of the program's code in its own process (it starts
# Accuracy.exe as a process of its own) may be run once more when the
# emulator itself killed it; a test program that links the program's code
# never is, since its crash may be the program's.
set(E2E_REAP bash ${E2E_DIR}/reap.sh)
set(E2E_REAP_DRIVER bash ${E2E_DIR}/reap.sh --retry-driver-crash)

# The program seen from outside, at 96 dpi.
add_executable(accuracy_e2e
  e2e/e2e_main.cpp
  e2e/window_test.cpp
  e2e/boxes_test.cpp
  e2e/calculation_test.cpp
  e2e/live_check_test.cpp
  e2e/web_link_test.cpp
  e2e/accessibility_test.cpp)
# oleacc and COM: the accessibility test asks as a screen reader does.
target_link_libraries(accuracy_e2e PRIVATE e2e_window_driver oleacc oleaut32 ole32 uuid GTest::gtest strict_warnings)
# The maker's address the program was built with (uMain/maker_address.h).
target_include_directories(accuracy_e2e PRIVATE ${GENERATED_DIR})
add_dependencies(accuracy_e2e Accuracy AccuracyBrokenForm)

# The monkey: a seeded random walk of keys and clicks, checked step by step
# against the number core. A short walk in the test run (the kit's run
# takes this many steps; on a Windows the kit walks 500); scripts/monkey.sh
# runs longer ones.
set(MONKEY_STEPS 2000 CACHE STRING "Steps of the monkey test in the test run")
add_executable(accuracy_monkey e2e/e2e_main.cpp e2e/monkey_test.cpp)
target_link_libraries(accuracy_monkey PRIVATE e2e_window_driver core GTest::gtest strict_warnings)
add_dependencies(accuracy_monkey Accuracy)

# The program seen from outside in a prefix at 144 dpi.
add_executable(accuracy_dpi144_e2e e2e/e2e_main.cpp e2e/dpi144_test.cpp)
target_link_libraries(accuracy_dpi144_e2e PRIVATE e2e_window_driver GTest::gtest strict_warnings)
add_dependencies(accuracy_dpi144_e2e Accuracy)

add_test(NAME e2e_prefix144_setup
  COMMAND bash ${E2E_DIR}/prefix144.sh setup ${E2E_PREFIX144})
add_test(NAME e2e_prefix144_cleanup
  COMMAND bash ${E2E_DIR}/prefix144.sh cleanup ${E2E_PREFIX144})
set_tests_properties(e2e_prefix144_setup PROPERTIES
  FIXTURES_SETUP e2e_dpi144 TIMEOUT 900 LABELS e2e)
set_tests_properties(e2e_prefix144_cleanup PROPERTIES
  FIXTURES_CLEANUP e2e_dpi144 TIMEOUT 120 LABELS e2e)
add_test(NAME accuracy_dpi144_e2e
  COMMAND ${E2E_REAP_DRIVER} env WINEPREFIX=${E2E_PREFIX144} WINEDEBUG=-all
    wine $<TARGET_FILE:accuracy_dpi144_e2e> ${E2E_ARGS})
set_tests_properties(accuracy_dpi144_e2e PROPERTIES
  FIXTURES_REQUIRED e2e_dpi144 TIMEOUT 600 LABELS e2e RESOURCE_LOCK wine_desktop)

# The window built in the test's own process, to deliver WM_DPICHANGED,
# which Wine never sends; at 96 dpi in the kit's run, and here in the 144
# dpi prefix, which the kit cannot have.
add_executable(form_dpi_e2e e2e/in_process_main.cpp e2e/form_dpi_test.cpp)
target_link_libraries(form_dpi_e2e PRIVATE program e2e_window_driver GTest::gtest strict_warnings)
add_test(NAME form_dpi_e2e_144
  COMMAND ${E2E_REAP} env WINEPREFIX=${E2E_PREFIX144} WINEDEBUG=-all wine $<TARGET_FILE:form_dpi_e2e>)
set_tests_properties(form_dpi_e2e_144 PROPERTIES
  ENVIRONMENT "E2E_EXPECT_DPI=144" FIXTURES_REQUIRED e2e_dpi144 TIMEOUT 300 LABELS e2e
  RESOURCE_LOCK wine_desktop)

# Real key presses and clicks through the X server (xdotool), in the
# shared prefix; the second run under a locale with a decimal comma (Wine
# gives a process the locale of its Unix environment, LC_ALL).
foreach(locale C.UTF-8 ru_RU.UTF-8)
  add_test(NAME e2e_real_keys_${locale}
    COMMAND ${E2E_REAP} bash ${E2E_DIR}/real_keys.sh $<TARGET_FILE:Accuracy> $<TARGET_FILE:windriver> ${locale})
  set_tests_properties(e2e_real_keys_${locale} PROPERTIES
    TIMEOUT 600 LABELS e2e RESOURCE_LOCK wine_desktop)
endforeach()

# The window and its application object in the test's own process, where
# the user's decimal separator can be changed: Wine does not show one
# process another's change of regional settings. The test puts the
# separator back when it ends.
add_executable(in_process_e2e e2e/in_process_main.cpp e2e/in_process_test.cpp)
target_link_libraries(in_process_e2e PRIVATE program GTest::gtest strict_warnings)
target_include_directories(in_process_e2e PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME in_process_e2e COMMAND ${E2E_REAP} env WINEDEBUG=-all wine $<TARGET_FILE:in_process_e2e>)
set_tests_properties(in_process_e2e PROPERTIES TIMEOUT 300 LABELS e2e RESOURCE_LOCK wine_desktop)

# System calls that fail: AccuracyFaults with one call failing by its import
# table, at start-up (the fatal box, exit code 1) and while it runs, where
# common controls without task dialogs show the program's own box; and a
# paste while this test holds the clipboard.
add_executable(fault_injection_e2e e2e/e2e_main.cpp e2e/faults_program.cpp e2e/fault_injection_test.cpp
  e2e/own_dialog_test.cpp)
target_link_libraries(fault_injection_e2e PRIVATE e2e_window_driver GTest::gtest strict_warnings)
add_dependencies(fault_injection_e2e Accuracy AccuracyFaults)

# Through this process's own import table: a font that cannot be made at a
# density change, with the window in the test's own process (Wine never
# sends WM_DPICHANGED), and the fallback box's font on a system before
# Vista, which refuses the larger NONCLIENTMETRICSW (Wine takes either).
# With them, what the toolkit puts back in this process: a box's modal scope
# enables the thread's other windows again, the catching frame resets the
# x87 unit.
add_executable(fault_injection_in_process_e2e e2e/in_process_main.cpp e2e/fault_injection.cpp
  e2e/fault_injection_in_process_test.cpp e2e/colour_scheme_test.cpp e2e/modal_scope_test.cpp
  e2e/caught_fault_test.cpp)
target_link_libraries(fault_injection_in_process_e2e PRIVATE program e2e_window_driver GTest::gtest strict_warnings)

# Handle balance: the window and its application object in the test's own
# process, the objects it makes counted through its import table (Wine's
# GetGuiResources answers 0); after density changes, presses with their
# boxes and focus changes, the counts are back to those after start-up. A
# short form here; E2E_HANDLE_BALANCE=long runs the long one by hand.
add_executable(handle_balance_e2e e2e/in_process_main.cpp e2e/fault_injection.cpp e2e/object_ledger.cpp
  e2e/handle_balance_test.cpp)
target_link_libraries(handle_balance_e2e PRIVATE program GTest::gtest strict_warnings)

# A DLL planted beside the program is never loaded: the marker DLL notes
# every load. It lies beside the test program (for its loader cases, and as
# UxTheme.dll in a folder of its own with a copy of Accuracy.exe), with a
# probe that imports UxTheme.dll as the program once did. Wine reads
# WINEDLLOVERRIDES from the Unix environment, so uxtheme=n,b is appended to
# the prefix's own (mscoree,mshtml=) here; tests/e2e/planted_dll_test.cpp
# says why.
add_library(planted_marker SHARED e2e/planted_marker_dll.cpp)
# Static like the programs (no libgcc or libstdc++ DLL beside it), and its
# functions exported under their plain names, as UxTheme's are (no @N).
set_target_properties(planted_marker PROPERTIES PREFIX "" OUTPUT_NAME planted_marker)
target_link_options(planted_marker PRIVATE -static -Wl,--kill-at)
target_link_libraries(planted_marker PRIVATE strict_warnings)
add_executable(planted_import_probe e2e/planted_import_probe.cpp)
target_link_libraries(planted_import_probe PRIVATE uxtheme strict_warnings)
add_executable(planted_dll_e2e e2e/e2e_main.cpp e2e/planted_dll_test.cpp)
target_link_libraries(planted_dll_e2e PRIVATE toolkit e2e_window_driver GTest::gtest strict_warnings)
add_dependencies(planted_dll_e2e Accuracy planted_marker planted_import_probe)
add_test(NAME planted_dll_e2e COMMAND ${E2E_REAP} env WINEDEBUG=-all wine $<TARGET_FILE:planted_dll_e2e> ${E2E_ARGS})
set_tests_properties(planted_dll_e2e PROPERTIES
  ENVIRONMENT LC_ALL=C.UTF-8 ENVIRONMENT_MODIFICATION "WINEDLLOVERRIDES=string_append:\;uxtheme=n,b"
  TIMEOUT 600 LABELS e2e RESOURCE_LOCK wine_desktop)

# tools/check_release_exe.py refuses a file with what must never ship: the
# probe's import of UxTheme.dll, which is not a KnownDLL, its sections
# aligned to 512 bytes in the file (the programs' link gives them a page),
# and the fault-injection code of AccuracyFaults. Read natively, as
# release_exe.
foreach(case "planted_import_probe;is not a KnownDLL;import"
             "planted_import_probe;Wine copies such an image;alignment"
             "AccuracyFaults;fault-injection text ACCURACY_INJECT;injection")
  list(GET case 0 target)
  list(GET case 1 finding)
  list(GET case 2 what)
  add_test(NAME release_exe_refuses_${target}_${what}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_release_exe.py $<TARGET_FILE:${target}>)
  set_tests_properties(release_exe_refuses_${target}_${what} PROPERTIES PASS_REGULAR_EXPRESSION "${finding}")
endforeach()

# The test kit beside the release (tools/make_test_kit.py makes
# Accuracy-tests.zip): the programs above that run on a real Windows as they
# are, its run-tests.cmd, and kit_report.exe, which reads the system facts
# a .cmd cannot (each monitor's density, high contrast), runs each program
# and sums up report.txt. Vista's API only, the rest looked up at run time.
add_executable(kit_report kit/kit_report.cpp)
target_compile_definitions(kit_report PRIVATE UNICODE _UNICODE _WIN32_WINNT=0x0600 WINVER=0x0600 NOMINMAX
  WIN32_LEAN_AND_MEAN)
target_link_options(kit_report PRIVATE -municode)
target_link_libraries(kit_report PRIVATE user32 gdi32 advapi32 strict_warnings no_build_paths)
set(KIT_PROGRAMS Accuracy AccuracyBrokenForm AccuracyFaults kit_report core_tests accuracy_e2e accuracy_monkey
  fault_injection_e2e fault_injection_in_process_e2e handle_balance_e2e form_dpi_e2e)
add_custom_target(test_kit_programs DEPENDS ${KIT_PROGRAMS})
# Every program of the kit starts on Windows 7 (tests/CMakeLists.txt,
# imports_vista, holds the three builds of the program to Vista).
set(kit_test_programs ${KIT_PROGRAMS})
list(REMOVE_ITEM kit_test_programs Accuracy AccuracyBrokenForm AccuracyFaults)
list(TRANSFORM kit_test_programs PREPEND "$<TARGET_FILE:" OUTPUT_VARIABLE kit_test_files)
list(TRANSFORM kit_test_files APPEND ">")
add_test(NAME imports_windows7 COMMAND ${check_imports} check ${NEWER_THAN_WINDOWS7} ${kit_test_files})
# The check refuses a probe that calls GetDpiForWindow (Windows 10 1607) by
# its import table, against either list.
add_executable(planted_newer_import_probe e2e/planted_newer_import_probe.cpp)
target_link_libraries(planted_newer_import_probe PRIVATE user32 strict_warnings)
foreach(case "VISTA;Windows Vista" "WINDOWS7;Windows 7")
  list(GET case 0 list)
  list(GET case 1 oldest)
  string(TOLOWER ${list} name)
  add_test(NAME imports_${name}_refuses_planted_newer_import
    COMMAND ${check_imports} check ${NEWER_THAN_${list}} $<TARGET_FILE:planted_newer_import_probe>)
  set_tests_properties(imports_${name}_refuses_planted_newer_import PROPERTIES
    PASS_REGULAR_EXPRESSION "imports USER32.dll!GetDpiForWindow, which ${oldest} lacks")
endforeach()
# What tools/make_test_kit.py reads: each program's file, the vectors that
# core_tests reads and the maker's address that README.txt names.
set(kit_manifest "address ${ACCURACY_MAKER_ADDRESS}\nvectors ${vectors_folder}\n")
foreach(program IN LISTS KIT_PROGRAMS)
  string(APPEND kit_manifest "program $<TARGET_FILE:${program}>\n")
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test-kit-files.txt CONTENT "${kit_manifest}")

# The kit as a user meets it: made from this build, unpacked into a folder of
# a fresh prefix, run by Wine's cmd; its report must close with "N passed, 0
# failed", name every skipped test's reason, and leave the prefix's settings
# and everything outside the kit's folder as they were. This is the one run
# of the kit's programs in the test command; a failure names each program
# and its failed tests. Under Wine the link's tests have their recording
# browser, and the monkey walks MONKEY_STEPS.
add_test(NAME test_kit
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/kit/kit_test.sh --build ${PROJECT_BINARY_DIR}
    --exe $<TARGET_FILE:Accuracy> --monkey-steps ${MONKEY_STEPS})
set_tests_properties(test_kit PROPERTIES TIMEOUT 2400 LABELS e2e RESOURCE_LOCK wine_desktop)
