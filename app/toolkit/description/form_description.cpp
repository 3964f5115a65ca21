/*
 * Parses the line-based text of a form description into a FormDescription and stops at the first
 * mistake with an error naming the resource. Read cuts the text into lines, Tokenise splits a line
 * into words and quoted texts, and Statement looks the keyword up in a table and calls its
 * handler, which writes into form_. Order carries meaning: "form" comes first, and the first
 * "control" ends the form's own part. Each control is then the target of the statements up to the
 * next one. Check runs at the end for required statements that never came.
 */
#include "app/toolkit/description/form_description.h"

#include <charconv>

#include "app/core/exception.h"
#include "app/core/utf_text.h"

namespace {

// The flag outlives the quotes because it changes meaning: 12 is a number and "12" is not, and
// $name is a reference while "$name" is plain text.
struct Token {
    std::string text;  // without the quotes
    bool quoted = false;
};

// Serves one text only: the line count and the flags are not reset, and Read moves the result out.
class Reader {
public:
    explicit Reader(std::string_view resourceName) : resourceName_(resourceName) {}

    FormDescription Read(std::string_view text);

private:
    [[noreturn]] void Fail(const std::string& what) const { RaiseDescriptionError(resourceName_, line_, what); }
    // Fails with the text in quotes, then what is wrong with it.
    [[noreturn]] void FailQuoted(std::string_view text, std::string_view what) const;

    std::vector<Token> Tokenise(std::string_view line) const;
    // Where a statement may stand: before the first control (the form's own),
    // after it (the latest control's), or in both.
    enum class Scope { Form, Control, Both };

    // The count leaves out the keyword, so 2 for "client" means three tokens.
    struct StatementRule {
        std::string_view keyword;
        Scope scope;
        int values;  // checked before the handler runs; -1: the handler checks them
        void (Reader::*handle)(const std::vector<Token>& tokens);
    };
    static const StatementRule Statements[];

    void Statement(const std::vector<Token>& tokens);
    // One per statement (the table Statements); the count of values is
    // checked, and a control's statement has its control.
    void Caption(const std::vector<Token>& tokens);
    void Client(const std::vector<Token>& tokens);
    void Icon(const std::vector<Token>& tokens);
    void Position(const std::vector<Token>& tokens);
    void ColourIs(const std::vector<Token>& tokens);
    void Font(const std::vector<Token>& tokens);
    void Control(const std::vector<Token>& tokens);
    void Id(const std::vector<Token>& tokens);
    void BoundsAre(const std::vector<Token>& tokens);
    void Text(const std::vector<Token>& tokens);
    void Tab(const std::vector<Token>& tokens);
    void ReadOnly(const std::vector<Token>& tokens);
    void Picture(const std::vector<Token>& tokens);
    void Cursor(const std::vector<Token>& tokens);
    void On(const std::vector<Token>& tokens);
    void ExpectCount(const std::vector<Token>& tokens, std::size_t count) const;
    int Integer(const Token& token) const;
    std::u16string Utf16(std::string_view text) const;
    Colour ColourOf(const Token& token) const;
    FontDescription FontOf(const std::vector<Token>& tokens) const;
    void Check() const;

    // A view, so the caller's string must outlive the reader.
    std::string_view resourceName_;
    // Counted from 1 while reading; 0 means that no line was read, and the error message then
    // gives none.
    int line_ = 0;
    FormDescription form_;
    bool haveForm_ = false;
    bool haveClient_ = false;
    bool haveFont_ = false;
    // Runs parallel to form_.controls, one entry for each control at the same index. Bounds of all
    // zeros are legal, so the values themselves cannot show that the statement is missing.
    std::vector<bool> haveBounds_;
};

// Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict inside
// std::string for "\"" + std::string(text) + ...
void Reader::FailQuoted(std::string_view text, std::string_view what) const {
    std::string message = "\"";
    message.append(text).append("\" ").append(what);
    Fail(message);
}

// Splits at spaces and tabs, with quoted texts kept whole. The line text "say ""hi""" gives two
// tokens, text and say "hi", and an empty pair of quotes gives an empty quoted token. A quote
// inside an unquoted word is an ordinary character, so ab"c is one token.
std::vector<Token> Reader::Tokenise(std::string_view line) const {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            // "" inside a quoted value stands for one quote.
            std::string value;
            std::size_t j = i + 1;
            for (;;) {
                if (j >= line.size()) Fail("the quoted text has no closing quote");
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        value += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += line[j++];
            }
            // Without this test, "a"b would silently become two tokens.
            if (j + 1 < line.size() && !isSpace(line[j + 1])) Fail("a quoted text must be followed by a space");
            tokens.push_back({std::move(value), true});
            i = j + 1;
        } else {
            std::size_t j = i;
            while (j < line.size() && !isSpace(line[j])) ++j;
            tokens.push_back({std::string(line.substr(i, j - i)), false});
            i = j;
        }
    }
    return tokens;
}

// The count includes the keyword, and the message takes it off again: "client 300" has two tokens
// where three are expected, and the error says that it takes 2 value(s).
void Reader::ExpectCount(const std::vector<Token>& tokens, std::size_t count) const {
    if (tokens.size() != count) {
        std::string what = "takes ";
        what.append(std::to_string(count - 1)).append(" value(s)");
        FailQuoted(tokens[0].text, what);
    }
}

int Reader::Integer(const Token& token) const {
    int value = 0;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character that does not fit, so 12px parses as 12 and is
    // caught by the test on the end. The limits themselves are accepted, and so are negative
    // numbers; handlers that need a narrower range test for it afterwards.
    if (token.quoted || error != std::errc() || end != last || value < -100000 || value > 100000)
        FailQuoted(token.text, "is not a whole number");
    return value;
}

std::u16string Reader::Utf16(std::string_view text) const {
    // Tested before the conversion, so that malformed text is reported with its line.
    if (!IsUtf8(text)) Fail("the text is not UTF-8");
    return Utf16FromUtf8(text);
}

// Takes one of four system names or # with six hex digits. ButtonText and HotLight have no name
// here, so a description cannot ask for them.
Colour Reader::ColourOf(const Token& token) const {
    const std::string_view name = token.text;
    if (name == "btnface") return {true, SystemColour::ButtonFace};
    if (name == "windowtext") return {true, SystemColour::WindowText};
    if (name == "infobk") return {true, SystemColour::InfoBackground};
    if (name == "window") return {true, SystemColour::Window};
    if (name.size() == 7 && name[0] == '#') {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(name.data() + 1, name.data() + 7, value, 16);
        // All six digits must be used: #12G456 stops after two and falls through to the error.
        if (error == std::errc() && end == name.data() + 7) {
            Colour colour;
            colour.isSystem = false;
            // Each cast keeps the low eight bits. For #1A2B3C the shifts leave 0x1A, 0x1A2B and
            // 0x1A2B3C, which become red 0x1A, green 0x2B and blue 0x3C.
            colour.red = static_cast<std::uint8_t>(value >> 16);
            colour.green = static_cast<std::uint8_t>(value >> 8);
            colour.blue = static_cast<std::uint8_t>(value);
            return colour;
        }
    }
    FailQuoted(name, "is not a colour");
}

FontDescription Reader::FontOf(const std::vector<Token>& tokens) const {
    // Four tokens are the keyword, face, height and colour; the other two leave room for each
    // style once.
    if (tokens.size() < 4 || tokens.size() > 6) Fail("\"font\" takes a face, a height, a colour and the styles");
    FontDescription font;
    font.face = Utf16(tokens[1].text);
    font.height = Integer(tokens[2]);
    font.colour = ColourOf(tokens[3]);
    for (std::size_t i = 4; i < tokens.size(); ++i) {
        // A style given twice fails the second time, because its flag is already set.
        if (tokens[i].text == "bold" && !font.bold) {
            font.bold = true;
        } else if (tokens[i].text == "underline" && !font.underline) {
            font.underline = true;
        } else {
            FailQuoted(tokens[i].text, "is not a font style");
        }
    }
    return font;
}

// The statements of a description, each with its handler below.
const Reader::StatementRule Reader::Statements[] = {
    {"caption", Scope::Form, 1, &Reader::Caption},
    {"client", Scope::Form, 2, &Reader::Client},
    {"icon", Scope::Form, 1, &Reader::Icon},
    {"position", Scope::Form, 1, &Reader::Position},
    {"colour", Scope::Both, 1, &Reader::ColourIs},
    {"font", Scope::Both, -1, &Reader::Font},
    {"control", Scope::Both, 2, &Reader::Control},
    {"id", Scope::Control, 1, &Reader::Id},
    {"bounds", Scope::Control, 4, &Reader::BoundsAre},
    {"text", Scope::Control, 1, &Reader::Text},
    {"tab", Scope::Control, 1, &Reader::Tab},
    {"readonly", Scope::Control, 0, &Reader::ReadOnly},
    {"picture", Scope::Control, 1, &Reader::Picture},
    {"cursor", Scope::Control, 1, &Reader::Cursor},
    {"on", Scope::Control, 2, &Reader::On},
};

// Handlers rely on the tests made here: they index their tokens without checking the count, and
// those of a control's statements use controls.back(), which needs at least one control.
void Reader::Statement(const std::vector<Token>& tokens) {
    const std::string& keyword = tokens[0].text;
    if (tokens[0].quoted) Fail("a statement starts with a keyword");
    if (!haveForm_) {
        if (keyword != "form") Fail("the description starts with \"form\"");
        ExpectCount(tokens, 2);
        form_.windowClass = tokens[1].text;
        haveForm_ = true;
        return;
    }
    if (keyword == "form") Fail("a description holds one \"form\"");
    const bool inForm = form_.controls.empty();
    for (const StatementRule& rule : Statements) {
        // A statement of the form's own that comes after a control is passed over as if unknown,
        // and ends in the last error below. A control's statement that comes too early is found,
        // and gets its own message.
        if (rule.keyword != keyword || (rule.scope == Scope::Form && !inForm)) continue;
        // The count is tested before the scope, so a short "bounds" ahead of the first control is
        // reported for its count.
        if (rule.values >= 0) ExpectCount(tokens, static_cast<std::size_t>(rule.values) + 1);
        if (rule.scope == Scope::Control && inForm) FailQuoted(keyword, "belongs to a control");
        (this->*rule.handle)(tokens);  // unreachable branch: the ABI's test for a virtual member; none is
        return;
    }
    FailQuoted(keyword, inForm ? "is not a statement of the form" : "is not a statement of a control");
}

// A repeated caption is accepted, and the later one replaces the earlier.
void Reader::Caption(const std::vector<Token>& tokens) { form_.caption = Utf16(tokens[1].text); }

void Reader::Client(const std::vector<Token>& tokens) {
    form_.clientWidth = Integer(tokens[1]);
    form_.clientHeight = Integer(tokens[2]);
    if (form_.clientWidth <= 0 || form_.clientHeight <= 0) Fail("the client area must not be empty");
    haveClient_ = true;
}

void Reader::Icon(const std::vector<Token>& tokens) { form_.icon = std::string(tokens[1].text); }

void Reader::Position(const std::vector<Token>& tokens) {
    if (tokens[1].text == "centre") {
        form_.centreOnScreen = true;
    } else if (tokens[1].text == "default") {
        form_.centreOnScreen = false;
    } else {
        Fail(R"("position" is "centre" or "default")");
    }
}

void Reader::ColourIs(const std::vector<Token>& tokens) {
    // An empty list of controls means that the form's own part is still being read.
    if (form_.controls.empty()) {
        form_.colour = ColourOf(tokens[1]);
    } else {
        form_.controls.back().background = ColourOf(tokens[1]);
    }
}

void Reader::Font(const std::vector<Token>& tokens) {
    if (form_.controls.empty()) {
        form_.font = FontOf(tokens);
        haveFont_ = true;
    } else {
        // A control without this statement keeps an empty font. The Control constructor
        // dereferences it, so the form's font has to be filled in before then.
        form_.controls.back().font = FontOf(tokens);
    }
}

// Names are compared exactly, so two that differ in case count as different. The kind is stored as
// written and not checked here.
void Reader::Control(const std::vector<Token>& tokens) {
    for (const ControlDescription& other : form_.controls)
        if (other.name == tokens[1].text) Fail("a second control \"" + other.name + "\"");
    ControlDescription control;
    control.name = std::string(tokens[1].text);
    control.kind = std::string(tokens[2].text);
    // Kept so that Check, which runs after the last line, can point at the control's own line.
    control.line = line_;
    form_.controls.push_back(std::move(control));
    // Pushed together with the control to keep the two lists in step.
    haveBounds_.push_back(false);
}

// A dialog ID travels in the low word of WM_COMMAND.
void Reader::Id(const std::vector<Token>& tokens) {
    const int id = Integer(tokens[1]);
    if (id < 1 || id > 0xFFFF) Fail("an id is a whole number from 1 to 65535");
    form_.controls.back().id = id;
}

void Reader::BoundsAre(const std::vector<Token>& tokens) {
    Bounds& b = form_.controls.back().bounds;
    b = {Integer(tokens[1]), Integer(tokens[2]), Integer(tokens[3]), Integer(tokens[4])};
    // Zero sizes and negative positions pass.
    if (b.width < 0 || b.height < 0) Fail("a size must not be negative");
    haveBounds_.back() = true;
}

void Reader::Text(const std::vector<Token>& tokens) {
    ControlDescription& control = form_.controls.back();
    // An unquoted $greeting stores the name greeting in textName, without the sign. Quoting keeps
    // a leading $ as text, as in "$5".
    if (!tokens[1].quoted && tokens[1].text.starts_with('$')) {
        control.textName = std::string(tokens[1].text.substr(1));
    } else {
        control.text = Utf16(tokens[1].text);
    }
}

void Reader::Tab(const std::vector<Token>& tokens) {
    const int order = Integer(tokens[1]);
    // Zero is a valid order; a control without this statement has none at all, which is a
    // different state.
    if (order < 0) Fail("a tab order must not be negative");
    form_.controls.back().tabOrder = order;
}

void Reader::ReadOnly(const std::vector<Token>&) { form_.controls.back().readOnly = true; }

void Reader::Picture(const std::vector<Token>& tokens) { form_.controls.back().picture = Utf16(tokens[1].text); }

void Reader::Cursor(const std::vector<Token>& tokens) {
    // Control::HandleMessage compares the stored word with "hand", so another cursor needs a
    // change in both places.
    if (tokens[1].text != "hand") Fail("the only cursor is \"hand\"");
    form_.controls.back().cursor = std::string(tokens[1].text);
}

void Reader::On(const std::vector<Token>& tokens) {
    // These accumulate in the order read, unlike statements that replace a value. Neither name is
    // checked here; the line is stored with them.
    form_.controls.back().events.push_back({std::string(tokens[1].text), std::string(tokens[2].text), line_});
}

// The form's own requirements come first and are reported at the last line read. A missing
// "bounds" is reported at the line of its control, and the first such control ends the check.
void Reader::Check() const {
    if (!haveForm_) Fail("the description is empty");
    if (!haveClient_) Fail("the form has no \"client\" size");
    if (!haveFont_) Fail("the form has no \"font\"");
    for (std::size_t i = 0; i < form_.controls.size(); ++i)
        if (!haveBounds_[i])
            RaiseDescriptionError(resourceName_, form_.controls[i].line,
                                  "control \"" + form_.controls[i].name + R"(" has no "bounds")");
}

FormDescription Reader::Read(std::string_view text) {
    // A byte order mark would otherwise become part of the first keyword, and "form" would not be
    // recognised.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further newline the rest is the last line, and the emptied view ends the loop.
        // A newline at the very end adds no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines and comments are skipped, so that the numbers match the text
        // as an editor shows it.
        ++line_;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        // A # opens a comment only as the first character after the indent; in "colour #FF0000" it
        // belongs to the value. Skipping blank lines also means that Statement gets at least one
        // token.
        if (first == std::string_view::npos || line[first] == '#') continue;
        Statement(Tokenise(line));
    }
    Check();
    // A member is not moved by a plain return, so without std::move the whole description would be
    // copied.
    return std::move(form_);
}

}  // namespace

void RaiseDescriptionError(std::string_view resourceName, int line, const std::string& what) {
    std::string message = "Error reading " + std::string(resourceName);
    // A line of 0 leaves the position out, as for an empty text.
    if (line > 0) message += " at line " + std::to_string(line);
    Raise(EReadError(message + ": " + what));
}

FormDescription ReadFormDescription(std::string_view text, std::string_view resourceName) {
    // A fresh reader for each call starts from clean state. The result holds its own strings, so
    // it does not depend on the text afterwards.
    return Reader(resourceName).Read(text);
}
