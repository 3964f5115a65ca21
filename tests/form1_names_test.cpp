// The calculator window's names (uMain/core/form1_names.h) against its
// description uMain/TFORM1.txt, read as the program reads it: each name on
// either side is on the other once, with the same kind. A misspelt name in
// either place fails here, natively, not first when Wine builds the window.
#include "uMain/core/form1_names.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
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

// The table as views, so that a case can hold a copy with a fault planted.
struct NameTable {
    std::wstring_view windowClass;
    std::wstring_view caption;
    std::span<const Form1Control> controls;
    std::span<const Form1Handler> handlers;
    std::span<const std::string_view> texts;
};
const NameTable Form1Table{FORM1_WINDOW_CLASS, FORM1_CAPTION, Form1Controls, Form1Handlers, Form1Texts};

// The kind of handler the builder binds to an event (app/toolkit/form.cpp).
std::optional<HandlerKind> HandlerKindOf(std::string_view event) {
    if (event == "click" || event == "change") return HandlerKind::Notify;
    if (event == "keypress") return HandlerKind::KeyPress;
    return std::nullopt;
}

std::string Describe(HandlerKind kind) { return kind == HandlerKind::Notify ? "notify" : "key-press"; }

// The table's wide texts in UTF-8; each of their wchar_t is one UTF-16 unit
// (natively wchar_t is wider, but these texts lie in the BMP).
std::string Utf8(std::wstring_view text) {
    std::u16string units;
    for (const wchar_t unit : text) units.push_back(static_cast<char16_t>(unit));
    return Utf8FromUtf16(units);
}

std::string Line(int line) { return " (line " + std::to_string(line) + ")"; }

// Each disagreement between the description and the table, one line each,
// starting with the name; none when they agree.
std::vector<std::string> Disagreements(const FormDescription& form, const NameTable& table) {
    std::vector<std::string> found;
    if (form.windowClass != Utf8(table.windowClass))
        found.push_back(form.windowClass + ": the description's class, the table's is " + Utf8(table.windowClass));
    if (Utf8FromUtf16(form.caption) != Utf8(table.caption))
        found.push_back(Utf8FromUtf16(form.caption) + ": the description's caption, the table's is " +
                        Utf8(table.caption));

    for (const ControlDescription& control : form.controls) {
        const auto entries = std::ranges::count(table.controls, control.name, &Form1Control::name);
        if (entries != 1) {
            found.push_back(control.name + Line(control.line) + ": " + std::to_string(entries) +
                            " entries in the table");
        } else {
            const Form1Control& entry = *std::ranges::find(table.controls, control.name, &Form1Control::name);
            if (entry.kind != control.kind)
                found.push_back(control.name + Line(control.line) + ": kind " + control.kind + ", the table's kind " +
                                std::string(entry.kind));
        }
    }
    for (const Form1Control& entry : table.controls)
        if (std::ranges::count(form.controls, entry.name, &ControlDescription::name) == 0)
            found.push_back(std::string(entry.name) + ": the table's control, not in the description");

    for (const ControlDescription& control : form.controls) {
        for (const EventBinding& event : control.events) {
            const std::string where = event.handler + Line(event.line) + ", on " + event.event + ": ";
            const std::optional<HandlerKind> kind = HandlerKindOf(event.event);
            const auto entries = std::ranges::count(table.handlers, event.handler, &Form1Handler::name);
            if (!kind) {
                found.push_back(where + "no such event");
            } else if (entries != 1) {
                found.push_back(where + std::to_string(entries) + " entries in the table");
            } else {
                const Form1Handler& entry = *std::ranges::find(table.handlers, event.handler, &Form1Handler::name);
                if (entry.kind != *kind)
                    found.push_back(where + "wants a " + Describe(*kind) + " handler, the table's is a " +
                                    Describe(entry.kind) + " handler");
            }
        }
    }
    for (const Form1Handler& entry : table.handlers) {
        const bool named = std::ranges::any_of(form.controls, [&](const ControlDescription& control) {
            return std::ranges::count(control.events, entry.name, &EventBinding::handler) > 0;
        });
        if (!named) found.push_back(std::string(entry.name) + ": the table's handler, no event names it");
    }

    for (const ControlDescription& control : form.controls) {
        if (control.textName.empty()) continue;
        const auto entries = std::ranges::count(table.texts, control.textName);
        if (entries != 1)
            found.push_back("$" + control.textName + Line(control.line) + ": " + std::to_string(entries) +
                            " entries in the table");
    }
    for (const std::string_view text : table.texts)
        if (std::ranges::count(form.controls, text, &ControlDescription::textName) == 0)
            found.push_back(std::string(text) + ": the table's text, no control names it");
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

FormDescription ReadCalculatorWindow(const std::string& text) { return ReadFormDescription(text, "TFORM1"); }

TEST(Form1Names, AgreeWithTheDescription) {
    const std::string text = ReadSourceFile("uMain/TFORM1.txt");
    ASSERT_FALSE(text.empty()) << "uMain/TFORM1.txt not found from " << __FILE__;
    const std::vector<std::string> found = Disagreements(ReadCalculatorWindow(text), Form1Table);
    EXPECT_TRUE(found.empty()) << "uMain/TFORM1.txt and uMain/core/form1_names.h disagree:" << Lines(found);
}

// Windows carries a control's ID in the low word of WM_COMMAND; the IDs
// count up in TForm1's declaration order, which the table keeps.
TEST(Form1Names, DialogIdsAreDistinctAndCountUpInDeclarationOrder) {
    int previous = 0;
    for (const Form1Control& control : Form1Controls) {
        EXPECT_GT(control.id, previous) << control.name;
        EXPECT_LE(control.id, 0xFFFF) << control.name;
        previous = control.id;
    }
}

// The lookups TForm1 binds through find every entry as itself.
consteval bool EachEntryIsFoundByItsName() {
    for (const Form1Control& control : Form1Controls)
        if (&Form1ControlNamed(control.name, control.kind) != &control) return false;
    for (const Form1Handler& handler : Form1Handlers)
        if (&Form1HandlerNamed(handler.name, handler.kind) != &handler) return false;
    for (const std::string_view& text : Form1Texts)
        if (Form1TextNamed(text).data() != text.data()) return false;
    return true;
}
static_assert(EachEntryIsFoundByItsName());

// The entry of a table copy by its name, for a plant to change.
template <class Entry>
Entry& Named(std::vector<Entry>& entries, std::string_view name) {
    const auto found = std::ranges::find(entries, name, &Entry::name);
    if (found == entries.end()) throw std::logic_error("the table has no entry " + std::string(name));
    return *found;
}

// A fault planted in the description or in a copy of the table, and the
// disagreements it must give: each starts with the name shown.
struct Plant {
    const char* what;
    const char* inDescription;  // this text of TFORM1.txt ...
    const char* replacement;    // ... becomes this
    std::function<void(std::vector<Form1Control>&, std::vector<Form1Handler>&, std::vector<std::string_view>&)> inTable;
    std::vector<std::string> expected;
};

TEST(Form1Names, FindEachPlantedDisagreement) {
    using Controls = std::vector<Form1Control>;
    using Handlers = std::vector<Form1Handler>;
    using Texts = std::vector<std::string_view>;
    const Plant plants[] = {
        {"a misspelt control in the description",
         "control edGot edit",
         "control edGott edit",
         {},
         {"edGott (line ", "edGot: the table's control, not in the description"}},
        {"a control of another kind in the description", "control edR result", "control edR edit", {}, {"edR (line "}},
        {"a misspelt handler in the description",
         "on click Button1Click",
         "on click Button1Clik",
         {},
         {"Button1Clik (line ", "Button1Click: the table's handler, no event names it"}},
        {"a handler on an event of the other kind",
         "on change edRealChange",
         "on keypress edRealChange",
         {},
         {"edRealChange (line "}},
        {"an unknown event", "on click Label6Click", "on dblclick Label6Click", {}, {"Label6Click (line "}},
        {"a handler no event names",
         "on change edGotChange\n",
         "",
         {},
         {"edGotChange: the table's handler, no event names it"}},
        {"a misspelt text in the description",
         "text $MakerAddress",
         "text $MakerAdress",
         {},
         {"$MakerAdress (line ", "MakerAddress: the table's text, no control names it"}},
        {"another window class", "form TForm1", "form TForm2", {}, {"TForm2: the description's class"}},
        {"another caption",
         "caption \"Relative Error\"",
         "caption \"Relative error\"",
         {},
         {"Relative error: the description's caption"}},
        {"a misspelt control in the table",
         nullptr,
         nullptr,
         [](Controls& controls, Handlers&, Texts&) { Named(controls, "edReal").name = "edreal"; },
         {"edReal (line ", "edreal: the table's control, not in the description"}},
        {"a control of another kind in the table",
         nullptr,
         nullptr,
         [](Controls& controls, Handlers&, Texts&) { Named(controls, "edAbs").kind = "edit"; },
         {"edAbs (line "}},
        {"a control twice in the table",
         nullptr,
         nullptr,
         [](Controls& controls, Handlers&, Texts&) { controls.push_back(Named(controls, "Label1")); },
         {"Label1 (line "}},
        {"a misspelt handler in the table",
         nullptr,
         nullptr,
         [](Controls&, Handlers& handlers, Texts&) { Named(handlers, "Label6Click").name = "Label6Clik"; },
         {"Label6Click (line ", "Label6Clik: the table's handler, no event names it"}},
        {"a handler of another kind in the table",
         nullptr,
         nullptr,
         [](Controls&, Handlers& handlers, Texts&) { Named(handlers, "edRealKeyPress").kind = HandlerKind::Notify; },
         {"edRealKeyPress (line "}},
        {"a misspelt text in the table",
         nullptr,
         nullptr,
         [](Controls&, Handlers&, Texts& texts) { texts[0] = "MakerAdress"; },
         {"$MakerAddress (line ", "MakerAdress: the table's text, no control names it"}},
    };

    const std::string original = ReadSourceFile("uMain/TFORM1.txt");
    ASSERT_FALSE(original.empty()) << "uMain/TFORM1.txt not found from " << __FILE__;
    for (const Plant& plant : plants) {
        std::string text = original;
        if (plant.inDescription) {
            const std::size_t at = text.find(plant.inDescription);
            ASSERT_NE(std::string::npos, at) << plant.what << ": TFORM1.txt holds no \"" << plant.inDescription << '"';
            text.replace(at, std::string_view(plant.inDescription).size(), plant.replacement);
        }
        Controls controls(std::begin(Form1Controls), std::end(Form1Controls));
        Handlers handlers(std::begin(Form1Handlers), std::end(Form1Handlers));
        Texts texts(std::begin(Form1Texts), std::end(Form1Texts));
        if (plant.inTable) plant.inTable(controls, handlers, texts);
        const NameTable table{Form1Table.windowClass, Form1Table.caption, controls, handlers, texts};

        const std::vector<std::string> found = Disagreements(ReadCalculatorWindow(text), table);
        EXPECT_EQ(plant.expected.size(), found.size()) << plant.what << ":" << Lines(found);
        for (const std::string& start : plant.expected)
            EXPECT_TRUE(std::ranges::any_of(found, [&](const std::string& line) { return line.starts_with(start); }))
                << plant.what << ": nothing starts with \"" << start << "\":" << Lines(found);
    }
}

}  // namespace
