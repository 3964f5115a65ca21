// The window description: the real TFORM1, the details of the syntax, and
// every fault the reader names, with its line.
#include "app/toolkit/description/form_description.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/exception.h"
#include "extended_testing.h"
#include "numtext/core/picture_format.h"

namespace {

// The source tree, found from this file: the tests run from the build folder.
std::string ReadSourceFile(const std::filesystem::path& relative) {
    // __FILE__ names this source in the tests folder, so the first parent_path() drops the file
    // name and the second drops "tests". What remains is the root, to which a path such as
    // uMain/TFORM1.txt is joined.
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path().parent_path() / relative;
    // Binary mode keeps the bytes as they are stored. In text mode Windows would turn CRLF into LF
    // before the reader saw it, and the line ends would go untested.
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string here, not an exception, so a caller has
    // to check for empty text before it trusts the result.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "btnface" .. "window", or "#RRGGBB": readable in a failure.
std::string Describe(const Colour& colour) {
    // isSystem decides which fields count: a system colour is described by its enumerator alone, a
    // fixed one by its three components. Two colours therefore compare equal in these tests when
    // their descriptions do.
    if (colour.isSystem) {
        // There is no default branch, so a compiler that checks switches over enums can point at
        // an enumerator added later without a text here.
        switch (colour.system) {
        case SystemColour::ButtonFace: return "btnface";
        case SystemColour::WindowText: return "windowtext";
        case SystemColour::InfoBackground: return "infobk";
        case SystemColour::Window: return "window";
        case SystemColour::ButtonText: return "button text";  // no description's
        case SystemColour::HotLight: return "hot light";
        }
        // Reached when the value matches none of the cases above, for instance a number cast to
        // the enum. The text carries that number, so the failed comparison still shows what was
        // read.
        return "system colour " + std::to_string(static_cast<int>(colour.system));
    }
    // "#RRGGBB" takes seven characters and the terminator, so sixteen leave room to spare, and
    // snprintf cuts the text off at the buffer's size in any case.
    char text[16];
    // The casts give %X the unsigned int it expects through the variable arguments. %02X pads to
    // two digits and writes capitals, so 10, 11, 12 become "#0A0B0C", and the expected texts below
    // have to be written in capitals as well.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour.red),
                  static_cast<unsigned>(colour.green), static_cast<unsigned>(colour.blue));
    return text;
}

// The control of that name; a failure when there is none.
const ControlDescription& Named(const FormDescription& form, std::string_view name) {
    // The projection compares the name of each control and stops at the first match. That match is
    // the only one, since the reader refuses a second control of the same name.
    const auto found = std::ranges::find(form.controls, name, &ControlDescription::name);
    // A function that returns a reference has nothing to hand back here, and a failed EXPECT would
    // let it run on to dereference end(). GoogleTest reports the exception as a failure of the
    // running test and goes on with the next one.
    if (found == form.controls.end()) throw std::logic_error("no control " + std::string(name));
    // The reference points into form.controls, so the form must outlive it. Passing the result of
    // ReadFormDescription directly would leave it dangling after the full expression.
    return *found;
}

// Three lines that make a complete form; cases add their own after them.
const std::string Form = "form T\nclient 10 10\nfont F 8 window\n";
// The same with a control at lines 4 and 5.
const std::string WithControl = Form + "control A label\nbounds 0 0 1 1\n";

// Pins the shipped description itself: a deliberate change to uMain/TFORM1.txt in a value checked
// here needs the same change in this test.
TEST(FormDescription, ReadsTheCalculatorWindow) {
    const std::string text = ReadSourceFile("uMain/TFORM1.txt");
    // ASSERT ends the test here. Going on with an empty text would raise "the description is
    // empty" from the reader and hide that the file was not found.
    ASSERT_FALSE(text.empty()) << "uMain/TFORM1.txt not found from " << __FILE__;
    const FormDescription form = ReadFormDescription(text, "TFORM1");

    // The class comes from the "form" line inside the text. The "TFORM1" passed above is the name
    // of the resource, which the reader puts into its error messages.
    EXPECT_EQ("TForm1", form.windowClass);
    EXPECT_EQ(u"Relative Error", form.caption);
    EXPECT_EQ(220, form.clientWidth);
    EXPECT_EQ(365, form.clientHeight);
    EXPECT_TRUE(form.centreOnScreen);
    EXPECT_EQ("btnface", Describe(form.colour));
    EXPECT_EQ(u"Tahoma", form.font.face);
    // The sign is part of the value and has to survive the reading. In Windows fonts a negative
    // height measures the characters, a positive one the whole cell, so 11 would select a
    // different size.
    EXPECT_EQ(-11, form.font.height);
    EXPECT_EQ("MAINICON", form.icon);

    // The eleven controls, in the order of making, with their kinds: a
    // control added, dropped or renamed in the description shows here
    // (the generated names follow the description whatever it holds).
    std::vector<std::string> controls(form.controls.size());
    // transform writes through begin() and does not append, which is why the vector was made with
    // its final size. Each entry joins name and kind, as in "edR result", so one comparison covers
    // both.
    std::ranges::transform(form.controls, controls.begin(),
                           [](const ControlDescription& c) { return c.name + " " + c.kind; });
    // Comparing whole vectors checks the count, the order and each entry at once. The outer
    // parentheses are needed because the preprocessor would otherwise split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ((std::vector<std::string>{"Label1 label", "edReal edit", "Label2 label", "edGot edit", "Label3 label",
                                        "edR result", "Label4 label", "Label5 label", "edAbs result", "Button1 button",
                                        "Label6 label"}),
              controls);

    // Every control has its dialog ID; the tab stops in their order (the
    // IDs themselves: tests/form1_names_test.cpp).
    std::vector<const ControlDescription*> tabStops;
    // The pointers collected here lead into form.controls. They stay valid because form is const
    // and its vector is not changed while they are in use.
    for (const ControlDescription& control : form.controls) {
        // A control without an "id" statement reads as 0, so a value above 0 shows that the
        // statement was there.
        EXPECT_GT(control.id, 0) << control.name;
        // This asks whether a tab order was given, not whether it differs from zero. Order 0 is a
        // valid place, and a test of the value would lose that control.
        if (control.tabOrder) tabStops.push_back(&control);
        EXPECT_FALSE(control.kind == "label" && control.tabOrder.has_value())
            << control.name << ": a label is no tab stop";
    }
    // The dereference in the projection is sound because only controls with a tab order were
    // collected. Two equal orders would keep the sequence of the description, so the result does
    // not depend on the sorting algorithm.
    std::ranges::stable_sort(tabStops, {}, [](const ControlDescription* c) { return *c->tabOrder; });
    std::vector<std::string> tabNames(tabStops.size());
    // A pointer to member works as the function here: it is invoked on each ControlDescription
    // pointer and yields its name, which is copied into tabNames.
    std::ranges::transform(tabStops, tabNames.begin(), &ControlDescription::name);
    // The order of the tab key differs from the order of making: Button1 is made tenth, after edR
    // and edAbs, but comes third here, between the fields to type in and the results.
    EXPECT_EQ((std::vector<std::string>{"edReal", "edGot", "Button1", "edR", "edAbs"}), tabNames);

    const ControlDescription& label1 = Named(form, "Label1");
    // "ДЕЙСТВИТЕЛЬНОЕ ЗНАЧЕНИЕ", by code point.
    EXPECT_EQ(
        u"\u0414\u0415\u0419\u0421\u0422\u0412\u0418\u0422\u0415\u041B\u042C\u041D\u041E\u0415 "
        u"\u0417\u041D\u0410\u0427\u0415\u041D\u0418\u0415",
        label1.text);
    // Reading through an empty optional is undefined, so the ASSERT must come before the lines
    // that use label1.font.
    ASSERT_TRUE(label1.font.has_value());
    EXPECT_TRUE(label1.font->bold);
    // An unset background means that the control has no "colour" statement. The reader leaves that
    // visible and does not fill in the colour of the form.
    EXPECT_FALSE(label1.background.has_value());

    const ControlDescription& label6 = Named(form, "Label6");
    // The description writes this text as $MakerAddress, a reference by name. The name without its
    // dollar sign goes to textName and text stays empty, for whoever builds the window to fill in.
    EXPECT_EQ("MakerAddress", label6.textName);
    EXPECT_EQ(u"", label6.text);
    EXPECT_EQ("hand", label6.cursor);
    // The size is asserted because events[0] is read next, and indexing an empty vector is
    // undefined.
    ASSERT_EQ(1u, label6.events.size());
    EXPECT_EQ("click", label6.events[0].event);
    EXPECT_EQ("Label6Click", label6.events[0].handler);
    // An event keeps the line of its own "on" statement, which follows the "control" line. A later
    // complaint about the handler can then point at that statement and not at the start of the
    // control.
    EXPECT_GT(label6.events[0].line, label6.line);
    ASSERT_TRUE(label6.font.has_value());
    // The digits run red, green, blue, so this is pure blue. A Windows COLORREF holds the
    // components the other way round, and a reader that mixed up the two orders would give
    // "#FF0000" here.
    EXPECT_EQ("#0000FF", Describe(label6.font->colour));
    EXPECT_TRUE(label6.font->underline);
    EXPECT_FALSE(label6.font->bold);

    const ControlDescription& edR = Named(form, "edR");
    // The last two numbers are the sizes, which may not be negative, and the first two are the
    // position. Comparing the whole Bounds catches a swapped pair as well as a wrong number.
    EXPECT_EQ((Bounds{8, 157, 113, 31}), edR.bounds);
    ASSERT_TRUE(edR.font.has_value());
    EXPECT_EQ(u"Tahoma", edR.font->face);
    EXPECT_EQ(-19, edR.font->height);
    EXPECT_EQ("windowtext", Describe(edR.font->colour));
    // Neither style may be set: a style is on when its word stands in the "font" line, and edR has
    // its own font to check this against.
    EXPECT_FALSE(edR.font->bold || edR.font->underline);
    ASSERT_TRUE(edR.background.has_value());
    EXPECT_EQ("infobk", Describe(*edR.background));
    EXPECT_TRUE(edR.readOnly);
    // The description is data the build does not check: a picture other
    // than the core's would stop the program at start-up.
    for (const ControlDescription& control : form.controls) {
        // Both result fields are meant here. Selecting by kind and not by name brings a result
        // field added later under the same check.
        if (control.kind == "result") {
            EXPECT_EQ(ResultPicture, control.picture) << control.name;
        }
    }
    EXPECT_TRUE(edR.events.empty());
    // The counterpart of the check on edR: a reader that set readOnly for each control would pass
    // there and fail here.
    EXPECT_FALSE(Named(form, "edReal").readOnly);  // the user types there
}

// The same lines with either line end, with and without a BOM, with and
// without an end to the last line: the same form, the same line numbers.
TEST(FormDescription, ReadsAnyLineEndWithOrWithoutBom) {
    // The position in this list gives the line number: the "control" line is the ninth entry and
    // "on click Go" the eleventh. Inserting a line moves both numbers expected below, even if it
    // is blank or a comment.
    const char* const lines[] = {
        "# a comment before the form",
        "form T",
        "",
        "   # an indented comment",
        "caption \"Two words\"",  // a closing quote right before the line end
        "client\t10  20",
        " \t ",
        "font F 8 window",
        "control A label",
        "  bounds 1 2 3 4",
        "on click Go",
    };
    // Each variant gives the bytes put before the first line, the line end, and whether the last
    // line has one. The three bytes EF BB BF are the byte order mark in UTF-8.
    const struct {
        const char* start;
        const char* end;
        bool endLastLine;
    } variants[] = {
        {"", "\n", true},    {"", "\r\n", true}, {"\xEF\xBB\xBF", "\n", true}, {"\xEF\xBB\xBF", "\r\n", false},
        {"", "\r\n", false},
    };
    for (const auto& v : variants) {
        std::string text = v.start;
        for (const char* line : lines) text += std::string(line) + v.end;
        // Cuts off exactly one line end, one byte for LF and two for CRLF. Dropping a single byte
        // would leave a lone carriage return behind the handler's name.
        if (!v.endLastLine) text.resize(text.size() - std::string(v.end).size());
        // The std::string makes this a comparison of texts. Comparing the two char pointers would
        // compare addresses, which need not agree for equal literals.
        const std::string variant = "line end " + std::string(v.end == std::string("\n") ? "LF" : "CRLF") +
                                    (*v.start != '\0' ? ", BOM" : "") + (v.endLastLine ? "" : ", last line open");

        const FormDescription form = ReadFormDescription(text, "TFORM1");
        EXPECT_EQ("T", form.windowClass) << variant;
        EXPECT_EQ(u"Two words", form.caption) << variant;
        EXPECT_EQ(10, form.clientWidth) << variant;
        // The line is "client", a tab, 10, two spaces, 20. Reading 20 shows that a run of blanks
        // separates like a single one and makes no empty value in between.
        EXPECT_EQ(20, form.clientHeight) << variant;
        EXPECT_EQ("window", Describe(form.font.colour)) << variant;
        ASSERT_EQ(1u, form.controls.size()) << variant;
        const ControlDescription& control = form.controls[0];
        EXPECT_EQ(9, control.line) << variant;
        EXPECT_EQ((Bounds{1, 2, 3, 4}), control.bounds) << variant;
        ASSERT_EQ(1u, control.events.size()) << variant;
        EXPECT_EQ("Go", control.events[0].handler) << variant;
        // This statement is the last line, so the variants with an open end also show that a line
        // without a terminator is still read and numbered.
        EXPECT_EQ(11, control.events[0].line) << variant;
    }
}

// Each value becomes the text of one control, to show where quotes delimit, where they are
// characters, and when a dollar sign makes a reference.
TEST(FormDescription, ReadsQuotedAndBareTexts) {
    const struct {
        const char* written;
        const char16_t* text;
        const char* textName;
    } cases[] = {
        {R"("Relative Error")", u"Relative Error", ""},
        {R"("say ""hi""")", u"say \"hi\"", ""},  // "" inside quotes is one quote
        {R"("""")", u"\"", ""},
        {R"("")", u"", ""},
        {"%", u"%", ""},
        {R"(a"b)", u"a\"b", ""},  // a quote inside a bare value is a character
        {"\"a\tb  c\"", u"a\tb  c", ""},
        {"\"x\"\t", u"x", ""},  // a tab after the closing quote separates too
        {"ВЫЧИСЛИТЬ", u"\u0412\u042B\u0427\u0418\u0421\u041B\u0418\u0422\u042C", ""},
        {"\"\xF0\x9F\x98\x80\"", u"\U0001F600", ""},  // beyond the BMP: a surrogate pair
        {"$MakerAddress", u"", "MakerAddress"},
        {"\"$MakerAddress\"", u"$MakerAddress", ""},  // quoted: literal text
    };
    for (const auto& c : cases) {
        // The value goes in exactly as written, quotes included, followed by a line end. Written
        // as "say ""hi""" it must come back as say "hi", with the outer quotes gone and each
        // doubled one single.
        const FormDescription form = ReadFormDescription(WithControl + "text " + c.written + "\n", "TFORM1");
        ASSERT_EQ(1u, form.controls.size()) << c.written;
        EXPECT_EQ(c.text, form.controls[0].text) << c.written;
        // Both fields are checked in each case because text alone cannot tell an empty quoted text
        // from a reference: it is empty for both, and textName makes the difference.
        EXPECT_EQ(c.textName, form.controls[0].textName) << c.written;
    }
}

TEST(FormDescription, ReadsSystemAndFixedColours) {
    const struct {
        const char* written;
        const char* colour;
    } cases[] = {
        {"btnface", "btnface"}, {"windowtext", "windowtext"}, {"infobk", "infobk"},   {"window", "window"},
        {"#0000FF", "#0000FF"}, {"#008000", "#008000"},       {"#FF0000", "#FF0000"}, {"#a1B2c3", "#A1B2C3"},
        {"#000000", "#000000"}, {"#FFFFFF", "#FFFFFF"},
    };
    for (const auto& c : cases) {
        // Builds two statements with the same colour, for infobk "colour infobk" and "font F 8
        // infobk". The first ends with a line end and the second does not, so the text below has
        // to supply that one.
        const std::string colours = std::string("colour ").append(c.written).append("\nfont F 8 ").append(c.written);
        std::string text = "form T\nclient 10 10\n";
        // The same two lines stand before and after the "control" line. Before it they set the
        // form, after it the control, so one reading tests the colour in four places.
        text.append(colours).append("\ncontrol A label\nbounds 0 0 1 1\n").append(colours).append("\n");
        const FormDescription form = ReadFormDescription(text, "TFORM1");
        EXPECT_EQ(c.colour, Describe(form.colour)) << c.written;
        EXPECT_EQ(c.colour, Describe(form.font.colour)) << c.written;
        ASSERT_EQ(1u, form.controls.size()) << c.written;
        ASSERT_TRUE(form.controls[0].background.has_value()) << c.written;
        // For "#a1B2c3" this expects "#A1B2C3": hexadecimal digits are accepted in either case,
        // and Describe writes the components back in capitals.
        EXPECT_EQ(c.colour, Describe(*form.controls[0].background)) << c.written;
        ASSERT_TRUE(form.controls[0].font.has_value()) << c.written;
        EXPECT_EQ(c.colour, Describe(form.controls[0].font->colour)) << c.written;
    }
}

TEST(FormDescription, ReadsFontsWithTheirStyles) {
    const struct {
        const char* written;
        const char16_t* face;
        // Heights are plain decimal numbers: 007 gives 7 and is not taken as octal, and -0 gives
        // 0. The largest magnitude accepted is 100000, and both signs of it are tried.
        int height;
        bool bold, underline;
    } cases[] = {
        {"Tahoma -11 windowtext", u"Tahoma", -11, false, false},
        {"\"MS Sans Serif\" 8 windowtext bold", u"MS Sans Serif", 8, true, false},
        {"Tahoma -19 #0000FF underline", u"Tahoma", -19, false, true},
        {"Tahoma -19 windowtext bold underline", u"Tahoma", -19, true, true},
        {"Tahoma -19 windowtext underline bold", u"Tahoma", -19, true, true},
        {"Шрифт 0 windowtext", u"\u0428\u0440\u0438\u0444\u0442", 0, false, false},
        {"F 100000 window", u"F", 100000, false, false},  // the limits of a whole number
        {"F -100000 window", u"F", -100000, false, false},
        {"F 007 window", u"F", 7, false, false},
        {"F -0 window", u"F", 0, false, false},
    };
    for (const auto& c : cases) {
        const std::string font = std::string("font ").append(c.written).append("\n");
        std::string text = "form T\nclient 10 10\n";
        // The same "font" line is placed once for the form and once for the control, since the
        // statement is allowed in both and must read alike.
        text.append(font).append("control A label\nbounds 0 0 1 1\n").append(font);
        const FormDescription form = ReadFormDescription(text, "TFORM1");
        ASSERT_EQ(1u, form.controls.size()) << c.written;
        ASSERT_TRUE(form.controls[0].font.has_value()) << c.written;
        // The braces copy both fonts into a list, which dereferences the control's optional. The
        // ASSERT before the loop has to stay there for that reason.
        for (const FontDescription& f : {form.font, *form.controls[0].font}) {
            EXPECT_EQ(c.face, f.face) << c.written;
            EXPECT_EQ(c.height, f.height) << c.written;
            EXPECT_EQ(c.bold, f.bold) << c.written;
            EXPECT_EQ(c.underline, f.underline) << c.written;
        }
    }
}

// A control gets what its own lines say and nothing of its neighbours; what
// a kind, an event or a handler means is left to the form that builds it.
TEST(FormDescription, KeepsEachStatementWithItsControl) {
    const FormDescription form = ReadFormDescription(
        "form T\nclient 10 10\nfont F 8 window\n"
        "control Full gauge\n"
        "bounds -5 -6 0 0\n"
        "id 65535\n"
        "text \"x\"\n"
        "font G 9 infobk bold\n"
        "colour #102030\n"
        "tab 100000\n"
        "readonly\n"
        "picture \"0.0\"\n"
        "cursor hand\n"
        "on hover Whatever\n"
        "on click Go\n"
        "control Bare label\n"
        "bounds 1 2 3 4\n",
        "TFORM1");

    // What the form leaves out.
    EXPECT_EQ(u"", form.caption);
    // A form without a "colour" statement reads as btnface. Unlike the background of a control,
    // this field has a default and no unset state.
    EXPECT_EQ("btnface", Describe(form.colour));
    EXPECT_EQ("", form.icon);
    EXPECT_FALSE(form.centreOnScreen);

    ASSERT_EQ(2u, form.controls.size());
    const ControlDescription& full = form.controls[0];
    EXPECT_EQ("gauge", full.kind);
    EXPECT_EQ(4, full.line);
    // Positions may be negative and sizes may be zero, so these values lie at the edge of what the
    // reader accepts: a size of -1 is refused.
    EXPECT_EQ((Bounds{-5, -6, 0, 0}), full.bounds);
    // The upper limit of an id, and the largest number that fits into 16 bits.
    EXPECT_EQ(65535, full.id);
    EXPECT_EQ(u"x", full.text);
    ASSERT_TRUE(full.font.has_value());
    EXPECT_EQ(u"G", full.font->face);
    ASSERT_TRUE(full.background.has_value());
    EXPECT_EQ("#102030", Describe(*full.background));
    // With value_or a missing tab order fails as -1 and is not undefined behaviour. No statement
    // can produce -1, because the reader refuses negative orders.
    EXPECT_EQ(100000, full.tabOrder.value_or(-1));
    EXPECT_TRUE(full.readOnly);
    EXPECT_EQ(u"0.0", full.picture);
    EXPECT_EQ("hand", full.cursor);
    // Each "on" line adds an event, and the events keep the order of their lines. "hover" is kept
    // like "click", since the reader does not judge the names.
    ASSERT_EQ(2u, full.events.size());
    EXPECT_EQ("hover", full.events[0].event);
    EXPECT_EQ("Whatever", full.events[0].handler);
    EXPECT_EQ(14, full.events[0].line);
    EXPECT_EQ("click", full.events[1].event);
    EXPECT_EQ(15, full.events[1].line);

    const ControlDescription& bare = form.controls[1];
    EXPECT_EQ("Bare", bare.name);
    EXPECT_EQ(16, bare.line);
    // 0 stands for "no id given". It cannot be confused with a written id, because the statement
    // accepts 1 to 65535.
    EXPECT_EQ(0, bare.id);
    EXPECT_EQ((Bounds{1, 2, 3, 4}), bare.bounds);
    EXPECT_EQ(u"", bare.text);
    EXPECT_EQ("", bare.textName);
    // The neighbour above has a font, a background and a tab order of its own. Finding them unset
    // here shows that a new "control" line starts from a fresh description.
    EXPECT_FALSE(bare.font.has_value());
    EXPECT_FALSE(bare.background.has_value());
    EXPECT_FALSE(bare.tabOrder.has_value());
    EXPECT_FALSE(bare.readOnly);
    EXPECT_EQ(u"", bare.picture);
    EXPECT_EQ("", bare.cursor);
    EXPECT_TRUE(bare.events.empty());
}

TEST(FormDescription, ReadsEitherPosition) {
    EXPECT_TRUE(ReadFormDescription(Form + "position centre\n", "TFORM1").centreOnScreen);
    EXPECT_FALSE(ReadFormDescription(Form + "position default\n", "TFORM1").centreOnScreen);
    // A repeated "position" is no fault and the later one counts. The order matters for the test:
    // "default" is also what a form without the statement gives, so only a "centre" before it
    // shows that the second line took effect.
    EXPECT_FALSE(ReadFormDescription(Form + "position centre\nposition default\n", "TFORM1").centreOnScreen);
}

TEST(FormDescription, RaisesEReadErrorAtTheFaultyLine) {
    const struct {
        // A std::string and not a char pointer, because most cases are joined from Form or
        // WithControl. A pointer into such a temporary would dangle once the table is built.
        std::string text;
        const char* message;
    } cases[] = {
        // Quoting.
        {Form + "caption \"abc\n", "Error reading TFORM1 at line 4: the quoted text has no closing quote"},
        {Form + "caption \"abc\"\"\n", "Error reading TFORM1 at line 4: the quoted text has no closing quote"},
        {Form + "caption \"abc\"def\n", "Error reading TFORM1 at line 4: a quoted text must be followed by a space"},
        {Form + "\"caption\" x\n", "Error reading TFORM1 at line 4: a statement starts with a keyword"},
        {"\"form\" T\n", "Error reading TFORM1 at line 1: a statement starts with a keyword"},

        // The form line.
        {"# a comment\n\ncaption x\n", "Error reading TFORM1 at line 3: the description starts with \"form\""},
        {"form\n", "Error reading TFORM1 at line 1: \"form\" takes 1 value(s)"},
        {"form T U\n", "Error reading TFORM1 at line 1: \"form\" takes 1 value(s)"},
        {Form + "form U\n", "Error reading TFORM1 at line 4: a description holds one \"form\""},
        {WithControl + "form U\n", "Error reading TFORM1 at line 6: a description holds one \"form\""},

        // Value counts.
        {Form + "caption\n", "Error reading TFORM1 at line 4: \"caption\" takes 1 value(s)"},
        {Form + "caption Relative Error\n", "Error reading TFORM1 at line 4: \"caption\" takes 1 value(s)"},
        {"form T\nclient 10\n", "Error reading TFORM1 at line 2: \"client\" takes 2 value(s)"},
        {Form + "icon\n", "Error reading TFORM1 at line 4: \"icon\" takes 1 value(s)"},
        {Form + "position\n", "Error reading TFORM1 at line 4: \"position\" takes 1 value(s)"},
        {Form + "colour\n", "Error reading TFORM1 at line 4: \"colour\" takes 1 value(s)"},
        {Form + "control A\n", "Error reading TFORM1 at line 4: \"control\" takes 2 value(s)"},
        {WithControl + "bounds 0 0 1\n", "Error reading TFORM1 at line 6: \"bounds\" takes 4 value(s)"},
        {WithControl + "text Hello world\n", "Error reading TFORM1 at line 6: \"text\" takes 1 value(s)"},
        {WithControl + "tab\n", "Error reading TFORM1 at line 6: \"tab\" takes 1 value(s)"},
        {WithControl + "readonly yes\n", "Error reading TFORM1 at line 6: \"readonly\" takes 0 value(s)"},
        {WithControl + "picture\n", "Error reading TFORM1 at line 6: \"picture\" takes 1 value(s)"},
        {WithControl + "cursor\n", "Error reading TFORM1 at line 6: \"cursor\" takes 1 value(s)"},
        {WithControl + "on click\n", "Error reading TFORM1 at line 6: \"on\" takes 2 value(s)"},

        // Whole numbers: decimal, unquoted, within +-100000.
        {"form T\nclient ten 10\n", "Error reading TFORM1 at line 2: \"ten\" is not a whole number"},
        {"form T\nclient \"10\" 10\n", "Error reading TFORM1 at line 2: \"10\" is not a whole number"},
        {"form T\nclient 10 \"\"\n", "Error reading TFORM1 at line 2: \"\" is not a whole number"},
        {"form T\nclient 100001 10\n", "Error reading TFORM1 at line 2: \"100001\" is not a whole number"},
        {"form T\nclient 10 -100001\n", "Error reading TFORM1 at line 2: \"-100001\" is not a whole number"},
        {"form T\nclient 99999999999 10\n", "Error reading TFORM1 at line 2: \"99999999999\" is not a whole number"},
        {"form T\nclient +10 10\n", "Error reading TFORM1 at line 2: \"+10\" is not a whole number"},
        {"form T\nclient 10.5 10\n", "Error reading TFORM1 at line 2: \"10.5\" is not a whole number"},
        {"form T\nclient 0x10 10\n", "Error reading TFORM1 at line 2: \"0x10\" is not a whole number"},
        {"form T\nclient 1e3 10\n", "Error reading TFORM1 at line 2: \"1e3\" is not a whole number"},
        {WithControl + "bounds 0 x 1 1\n", "Error reading TFORM1 at line 6: \"x\" is not a whole number"},
        {WithControl + "tab first\n", "Error reading TFORM1 at line 6: \"first\" is not a whole number"},
        {Form + "font F big window\n", "Error reading TFORM1 at line 4: \"big\" is not a whole number"},

        // Sizes and orders.
        {"form T\nclient 0 10\n", "Error reading TFORM1 at line 2: the client area must not be empty"},
        {"form T\nclient 10 -1\n", "Error reading TFORM1 at line 2: the client area must not be empty"},
        {WithControl + "bounds 0 0 -1 1\n", "Error reading TFORM1 at line 6: a size must not be negative"},
        {WithControl + "bounds 0 0 1 -1\n", "Error reading TFORM1 at line 6: a size must not be negative"},
        {WithControl + "tab -1\n", "Error reading TFORM1 at line 6: a tab order must not be negative"},
        {WithControl + "id 0\n", "Error reading TFORM1 at line 6: an id is a whole number from 1 to 65535"},
        {WithControl + "id 65536\n", "Error reading TFORM1 at line 6: an id is a whole number from 1 to 65535"},
        {WithControl + "id x\n", "Error reading TFORM1 at line 6: \"x\" is not a whole number"},

        // Words with a fixed choice.
        {Form + "position center\n", R"(Error reading TFORM1 at line 4: "position" is "centre" or "default")"},
        {WithControl + "cursor arrow\n", "Error reading TFORM1 at line 6: the only cursor is \"hand\""},
        {Form + "font F 8 window italic\n", "Error reading TFORM1 at line 4: \"italic\" is not a font style"},
        {Form + "font F 8 window Bold\n", "Error reading TFORM1 at line 4: \"Bold\" is not a font style"},
        {Form + "font F 8 window bold bold\n", "Error reading TFORM1 at line 4: \"bold\" is not a font style"},
        {Form + "font F 8 window underline underline\n",
         "Error reading TFORM1 at line 4: \"underline\" is not a font style"},
        {Form + "font F 8\n",
         "Error reading TFORM1 at line 4: \"font\" takes a face, a height, a colour and the styles"},
        {Form + "font F 8 window bold underline bold\n",
         "Error reading TFORM1 at line 4: \"font\" takes a face, a height, a colour and the styles"},
        {WithControl + "font F\n",
         "Error reading TFORM1 at line 6: \"font\" takes a face, a height, a colour and the styles"},

        // Colours.
        {Form + "colour red\n", "Error reading TFORM1 at line 4: \"red\" is not a colour"},
        {Form + "colour BtnFace\n", "Error reading TFORM1 at line 4: \"BtnFace\" is not a colour"},
        {Form + "colour 0000FF\n", "Error reading TFORM1 at line 4: \"0000FF\" is not a colour"},
        {Form + "colour #00FF\n", "Error reading TFORM1 at line 4: \"#00FF\" is not a colour"},
        {Form + "colour #0000FF0\n", "Error reading TFORM1 at line 4: \"#0000FF0\" is not a colour"},
        {Form + "colour #00GG00\n", "Error reading TFORM1 at line 4: \"#00GG00\" is not a colour"},
        {Form + "colour #-0000F\n", "Error reading TFORM1 at line 4: \"#-0000F\" is not a colour"},
        {Form + "colour #+0000F\n", "Error reading TFORM1 at line 4: \"#+0000F\" is not a colour"},
        {Form + "colour красный\n", "Error reading TFORM1 at line 4: \"красный\" is not a colour"},
        {Form + "font F 8 blue\n", "Error reading TFORM1 at line 4: \"blue\" is not a colour"},
        {WithControl + "colour clWindow\n", "Error reading TFORM1 at line 6: \"clWindow\" is not a colour"},

        // Texts must be UTF-8: no stray, overlong, truncated or surrogate
        // sequences, nothing beyond U+10FFFF.
        {Form + "caption \"\xFF\"\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \x80\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \xC0\xAF\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \xE0\x80\xAF\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \"\xE2\x82\"\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \xE2\x82\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \xED\xA0\x80\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "caption \xF4\x90\x80\x80\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {Form + "font \xFF 8 window\n", "Error reading TFORM1 at line 4: the text is not UTF-8"},
        {WithControl + "text \xFF\n", "Error reading TFORM1 at line 6: the text is not UTF-8"},
        {WithControl + "picture \"0\xFF\"\n", "Error reading TFORM1 at line 6: the text is not UTF-8"},

        // Statements of a control before the first control.
        {Form + "bounds 0 0 1 1\n", "Error reading TFORM1 at line 4: \"bounds\" belongs to a control"},
        {Form + "text x\n", "Error reading TFORM1 at line 4: \"text\" belongs to a control"},
        {Form + "tab 1\n", "Error reading TFORM1 at line 4: \"tab\" belongs to a control"},
        {Form + "id 1\n", "Error reading TFORM1 at line 4: \"id\" belongs to a control"},
        {Form + "readonly\n", "Error reading TFORM1 at line 4: \"readonly\" belongs to a control"},
        {Form + "picture 0\n", "Error reading TFORM1 at line 4: \"picture\" belongs to a control"},
        {Form + "cursor hand\n", "Error reading TFORM1 at line 4: \"cursor\" belongs to a control"},
        {Form + "on click Go\n", "Error reading TFORM1 at line 4: \"on\" belongs to a control"},
        {Form + std::string(8, '\n') + "tab 1\n", "Error reading TFORM1 at line 12: \"tab\" belongs to a control"},

        // Unknown statements, and statements of the form after a control.
        {Form + "size 10 10\n", "Error reading TFORM1 at line 4: \"size\" is not a statement of the form"},
        {Form + "Caption x\n", "Error reading TFORM1 at line 4: \"Caption\" is not a statement of the form"},
        {WithControl + "caption x\n", "Error reading TFORM1 at line 6: \"caption\" is not a statement of a control"},
        {WithControl + "client 1 1\n", "Error reading TFORM1 at line 6: \"client\" is not a statement of a control"},
        {WithControl + "icon MAINICON\n", "Error reading TFORM1 at line 6: \"icon\" is not a statement of a control"},
        {WithControl + "position centre\n",
         "Error reading TFORM1 at line 6: \"position\" is not a statement of a control"},

        // Names.
        {WithControl + "control A edit\nbounds 0 0 1 1\n", "Error reading TFORM1 at line 6: a second control \"A\""},
        // The same name of the same kind too.
        {WithControl + "control A label\nbounds 0 0 1 1\n", "Error reading TFORM1 at line 6: a second control \"A\""},

        // Line numbers count comments, blank lines and CRLF lines alike; the BOM
        // is no line.
        {"\xEF\xBB\xBF"
         "form T\r\n# c\r\n\r\nclient 10\r\n",
         "Error reading TFORM1 at line 4: \"client\" takes 2 value(s)"},

        // The description as a whole: its faults name the last line read.
        {"", "Error reading TFORM1: the description is empty"},
        {"\xEF\xBB\xBF", "Error reading TFORM1: the description is empty"},
        {"# nothing here\n", "Error reading TFORM1 at line 1: the description is empty"},
        {"form T\n", "Error reading TFORM1 at line 1: the form has no \"client\" size"},
        {"form T\nfont F 8 window\n\n# end\n", "Error reading TFORM1 at line 4: the form has no \"client\" size"},
        {"form T\nclient 10 10\n", "Error reading TFORM1 at line 2: the form has no \"font\""},

        // A control without bounds: reported at its own line.
        {Form + "control A label\ntext x\n\ncontrol B label\nbounds 0 0 1 1\n",
         R"(Error reading TFORM1 at line 4: control "A" has no "bounds")"},
        {WithControl + "control B edit\ntab 0\n", R"(Error reading TFORM1 at line 6: control "B" has no "bounds")"},
    };
    for (const auto& c : cases) {
        // EXPECT_FAULT expands to a do-while statement, so no message can be streamed into it. The
        // trace adds the text of the case to a failure inside this pass of the loop.
        SCOPED_TRACE(c.text);
        // A form that is read without a fault and an exception of another class both fail the
        // test, each with its own message, so a case cannot pass merely because something was
        // thrown.
        EXPECT_FAULT(ReadFormDescription(c.text, "TFORM1"), EReadError, c.message);
    }
}

TEST(RaiseDescriptionError, NamesTheResourceAndAnyLine) {
    const struct {
        const char* resource;
        int line;
        // The text is put into the message unchanged, Cyrillic included. An empty one leaves the
        // message ending in the colon and the space, as the last case shows.
        const char* what;
        const char* message;
    } cases[] = {
        {"TFORM1", 12, "no \"font\"", "Error reading TFORM1 at line 12: no \"font\""},
        {"TFORM1", 1, "x", "Error reading TFORM1 at line 1: x"},
        {"TFORM1", 0, "the window class is not registered", "Error reading TFORM1: the window class is not registered"},
        {"OTHER", 0, "нет окна", "Error reading OTHER: нет окна"},
        {"OTHER", 100000, "", "Error reading OTHER at line 100000: "},
    };
    // cppcheck-suppress unreachableCode ; the macro's "no fault" branch after a call that never returns
    for (const auto& c : cases) EXPECT_FAULT(RaiseDescriptionError(c.resource, c.line, c.what), EReadError, c.message);
}

}  // namespace
