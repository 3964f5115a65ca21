// The window's names as the build wrote them (uMain/core/form1_names.h, by
// tools/gen_form_names.py) against uMain/TFORM1.txt as the program reads it
// (app/toolkit/description/form_description.cpp): two readings of one text,
// which must give the same names, kinds, IDs, handlers and texts. A fault of
// the generator fails here, natively, not first when Wine builds the window.
#include "uMain/core/form1_names.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/utf_text.h"
#include "app/toolkit/description/form_description.h"

namespace {

// The source tree, found from this file: the tests run from the build folder.
std::string ReadSourceFile(const std::filesystem::path& relative) {
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path().parent_path() / relative;
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

FormDescription ReadCalculatorWindow() {
    const std::string text = ReadSourceFile("uMain/TFORM1.txt");
    if (text.empty()) ADD_FAILURE() << "uMain/TFORM1.txt not found from " << __FILE__;
    return ReadFormDescription(text, "TFORM1");
}

// The header's wide texts in UTF-8; each of their wchar_t is one UTF-16 unit
// (natively wchar_t is wider, but these texts lie in the BMP).
std::string Utf8(std::wstring_view text) {
    std::u16string units;
    for (const wchar_t unit : text) units.push_back(static_cast<char16_t>(unit));
    return Utf8FromUtf16(units);
}

// One line per entry, so that a failure shows the entry that differs.
std::string Line(std::string_view name, std::string_view kind, int id) {
    return std::string(name) + " " + std::string(kind) + " " + std::to_string(id);
}

// The kind of handler an event takes: what TForm1's handlers are declared
// by, "on click" and "on change" void (Control&), "on keypress" with the key.
std::string HandlerKindOf(const std::string& event) {
    if (event == "click" || event == "change") return "Notify";
    if (event == "keypress") return "KeyPress";
    return "no kind: " + event;
}

std::string Describe(HandlerKind kind) { return kind == HandlerKind::Notify ? "Notify" : "KeyPress"; }

TEST(Form1Names, WindowClassAndCaption) {
    const FormDescription form = ReadCalculatorWindow();
    EXPECT_EQ(Utf8(FORM1_WINDOW_CLASS), form.windowClass);
    EXPECT_EQ(Utf8(FORM1_CAPTION), Utf8FromUtf16(form.caption));
}

// Every control once, with its kind and dialog ID, in the order of the IDs
// (TForm1's order of fields); the description creates them in its own order.
TEST(Form1Names, ControlsAreTheDescriptions) {
    std::vector<ControlDescription> described = ReadCalculatorWindow().controls;
    std::ranges::stable_sort(described, {}, &ControlDescription::id);
    std::vector<std::string> read, generated;
    for (const ControlDescription& control : described) read.push_back(Line(control.name, control.kind, control.id));
    for (const Form1Control& control : Form1Controls) generated.push_back(Line(control.name, control.kind, control.id));
    EXPECT_EQ(read, generated);
}

// Each handler once, in the order first named, with the kind its events take.
TEST(Form1Names, HandlersAreTheDescriptions) {
    std::vector<std::string> read, generated;
    for (const ControlDescription& control : ReadCalculatorWindow().controls) {
        for (const EventBinding& event : control.events) {
            const std::string line = event.handler + " " + HandlerKindOf(event.event);
            if (std::ranges::find(read, line) == read.end()) read.push_back(line);
        }
    }
    for (const Form1Handler& handler : Form1Handlers)
        generated.push_back(std::string(handler.name) + " " + Describe(handler.kind));
    EXPECT_EQ(read, generated);
}

TEST(Form1Names, TextsAreTheDescriptions) {
    std::vector<std::string> read, generated;
    for (const ControlDescription& control : ReadCalculatorWindow().controls)
        if (!control.textName.empty() && std::ranges::find(read, control.textName) == read.end())
            read.push_back(control.textName);
    for (const std::string_view text : Form1Texts) generated.emplace_back(text);
    EXPECT_EQ(read, generated);
}

// Windows carries a control's ID in the low word of WM_COMMAND; the IDs
// are distinct and count up in TForm1's declaration order.
TEST(Form1Names, DialogIdsAreDistinctAndCountUp) {
    int previous = 0;
    for (const Form1Control& control : Form1Controls) {
        EXPECT_GT(control.id, previous) << control.name;
        EXPECT_LE(control.id, 0xFFFF) << control.name;
        previous = control.id;
    }
}

}  // namespace
