# The Windows program: the window code, its resources, and the executables.
#
#   calculator_window   static library with all window code (no WinMain) and,
#                       as interface sources, the resources; a test program
#                       that links it can build TForm1 in its own process.
#   Accuracy            the program (Accuracy.exe).
#   AccuracyBrokenForm  the same program with a TFORM1 that cannot be read,
#                       so that start-up ends in the fatal-fault box, exit 1.

# Settings that every compiled Windows source needs.
add_library(windows_program_settings INTERFACE)
target_compile_definitions(windows_program_settings INTERFACE
  UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)
target_include_directories(windows_program_settings INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(windows_program_settings INTERFACE
  numcore user32 gdi32 ole32 shell32 uxtheme)

# The window code is compiled once and linked into the library and into the
# broken-form program.
add_library(calculator_window_objects OBJECT
  app/application.cpp
  app/application_title.cpp
  app/caught_faults.cpp
  app/fault_boxes.cpp
  app/modal_scope.cpp
  app/own_message_dialog.cpp
  app/plain_message.cpp
  app/resource_texts.cpp
  app/wide_text.cpp
  app/win_errors.cpp
  app/ui/colours.cpp
  app/ui/control.cpp
  app/ui/edit_field.cpp
  app/ui/form.cpp
  app/ui/form_description.cpp
  app/ui/label.cpp
  app/ui/pixel_density.cpp
  app/ui/push_button.cpp
  numtext/result_field.cpp
  uMain/uMain.cpp
  weblink/web_link.cpp
)
target_link_libraries(calculator_window_objects PUBLIC windows_program_settings PRIVATE strict_warnings)

# Resources. windres reads its scripts as UTF-8 (the default code page
# would garble any non-ASCII text in them).
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")
function(add_resource_objects name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PRIVATE
    ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/uMain)
endfunction()

add_resource_objects(calculator_resources app/app.rc uMain/uMain.rc)
add_resource_objects(broken_form_resources app/app.rc uMain/uMain.rc)
target_compile_definitions(broken_form_resources PRIVATE TFORM1_BROKEN)
set_property(SOURCE app/app.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/app.manifest ${CMAKE_SOURCE_DIR}/app/mainicon.ico)
set_property(SOURCE uMain/uMain.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/uMain/TFORM1.txt ${CMAKE_SOURCE_DIR}/uMain/TFORM1_broken.txt)

add_library(calculator_window STATIC $<TARGET_OBJECTS:calculator_window_objects>)
target_link_libraries(calculator_window PUBLIC windows_program_settings)
# Resources in a static library are never pulled into a program, so the
# programs that link the library compile them in themselves.
target_sources(calculator_window INTERFACE $<TARGET_OBJECTS:calculator_resources>)

add_executable(Accuracy WIN32 app/main.cpp)
target_link_libraries(Accuracy PRIVATE calculator_window strict_warnings)

add_executable(AccuracyBrokenForm WIN32 app/main.cpp
  $<TARGET_OBJECTS:calculator_window_objects> $<TARGET_OBJECTS:broken_form_resources>)
target_link_libraries(AccuracyBrokenForm PRIVATE windows_program_settings strict_warnings)
