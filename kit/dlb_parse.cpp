// Parser of the designer-library text. Every statement is checked here, so
// that a library that parses also builds; errors carry the file and line.
#include <cstdlib>
#include <memory>
#include <set>

#include "kit/dlb.h"

namespace kit {

namespace {

// One piece of a line in one of three shapes: a bare word, a bare string (quoted) or key=value
// (has_value). For title="Main menu" the key is title, the text is Main menu and quoted stays
// false, so a test of quoted finds only strings that stand alone.
struct Token {
    bool quoted = false;  // a bare quoted string
    std::string key;      // for key=value
    std::string text;     // word, quoted text or value
    bool has_value = false;
};

// Thrown by fail_at and caught in run, so a check at any depth can end the parse without handing
// an error code back up. It carries the finished message.
struct Failure {
    std::string text;
};

// Reads the text once, line by line. parse takes the statement lines, and form, menu and the
// region branch of item fetch the lines of their own block through next_line, up to its end line.
// All of them advance the same p_ and line_, so one object serves for one run. The first error
// ends the parse.
class Parser {
 public:
    // The text is not copied and must stay in place until run returns. The finished library holds
    // its own strings and no longer needs it.
    Parser(const char* text, size_t len, const char* file) : p_(text), end_(text + len), file_(file)
    {
    }

    // The unique_ptr owns the library until the parse has passed, so a half-built one is freed
    // when a Failure arrives. On success the caller becomes the owner and *error is left as it
    // was.
    Library* run(std::string* error)
    {
        auto lib = std::make_unique<Library>();
        lib->path = file_;
        try {
            parse(*lib);
        } catch (const Failure& f) {
            if (error)
                *error = f.text;
            return nullptr;
        }
        return lib.release();
    }

 private:
    const char* p_;
    const char* end_;
    std::string file_;
    // Number of the line last read, counted from 1. Reading a block moves it on, so objects keep
    // their own line for errors that are found later.
    int line_ = 0;

    [[noreturn]] void fail(const std::string& what) { fail_at(line_, what); }
    [[noreturn]] void fail_at(int line, const std::string& what)
    {
        throw Failure{file_ + ":" + std::to_string(line) + ": " + what};
    }

    // Next line's tokens; false at the end of the text.
    bool next_line(std::vector<Token>& toks)
    {
        // An empty or comment line returns true with no tokens, so callers must test toks before
        // they use toks[0].
        toks.clear();
        if (p_ >= end_)
            return false;
        ++line_;
        const char* e = p_;
        while (e < end_ && *e != '\n')
            ++e;
        const char* s = p_;
        // A last line without a newline is still taken, and a newline at the very end of the text
        // does not add an empty line.
        p_ = e < end_ ? e + 1 : e;
        const char* le = e;
        // Takes the CR off a CR LF ending; tokenize would refuse it as a control character.
        if (le > s && le[-1] == '\r')
            --le;
        tokenize(s, le, toks);
        return true;
    }

    static bool blank(char c) { return c == ' ' || c == '\t'; }

    std::string quoted(const char*& s, const char* e)
    {
        // s at the opening quote
        std::string out;
        ++s;
        for (;;) {
            if (s >= e)
                fail("unterminated string");
            char c = *s++;
            if (c == '"')
                break;
            if (c == '\\') {
                if (s >= e)
                    fail("unterminated string");
                char n = *s++;
                if (n != '"' && n != '\\')
                    fail(std::string("unknown escape \\") + n);
                out += n;
            } else {
                // The cast matters where char is signed: CP437 characters from 0x80 up would be
                // negative there and be refused as control characters.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    fail("control character in string");
                out += c;
            }
        }
        // Without this test "a"b would pass as two tokens.
        if (s < e && !blank(*s) && *s != '#')
            fail("blank expected after string");
        return out;
    }

    // Splits a line at blanks and drops what follows a # outside a string. For example, field code
    // 3 10 buf=cd # key gives five tokens, the last with key buf and text cd.
    void tokenize(const char* s, const char* e, std::vector<Token>& toks)
    {
        while (s < e) {
            if (blank(*s)) {
                ++s;
                continue;
            }
            if (*s == '#')
                break;
            Token t;
            if (*s == '"') {
                t.quoted = true;
                t.text = quoted(s, e);
                toks.push_back(std::move(t));
                continue;
            }
            const char* w = s;
            while (s < e && !blank(*s) && *s != '=' && *s != '"' && *s != '#') {
                if (static_cast<unsigned char>(*s) < 0x20)
                    fail("control character");
                ++s;
            }
            std::string word(w, s);
            // No blanks may stand around the sign: in buf = cd the sign is met with an empty word,
            // and in buf= cd the value is empty, so both fail.
            if (s < e && *s == '=') {
                if (word.empty())
                    fail("attribute name missing before '='");
                ++s;
                t.key = word;
                t.has_value = true;
                // Only a quoted value can be empty or hold blanks: help="" is accepted, help= is
                // not.
                if (s < e && *s == '"') {
                    t.text = quoted(s, e);
                } else {
                    const char* v = s;
                    while (s < e && !blank(*s) && *s != '#') {
                        if (*s == '"' || *s == '=')
                            fail("unexpected character in value of " + word);
                        if (static_cast<unsigned char>(*s) < 0x20)
                            fail("control character");
                        ++s;
                    }
                    t.text.assign(v, s);
                    if (t.text.empty())
                        fail("value missing for " + word);
                }
            } else {
                if (s < e && *s == '"')
                    fail("blank expected before string");
                if (word.empty())
                    fail("unexpected character");
                t.text = word;
            }
            toks.push_back(std::move(t));
        }
    }

    // ------------------------------------------------------------ values

    static bool is_number(const std::string& s)
    {
        // One to four digits without a sign, so 0 to 9999. The length limit also keeps the later
        // atoi calls from overflowing.
        if (s.empty() || s.size() > 4)
            return false;
        for (char c : s)
            if (c < '0' || c > '9')
                return false;
        return true;
    }

    // Refuses a quoted "3" and a pair such as row=3, so an attribute standing too early on the
    // line is not taken for a position.
    int number(const Token& t, const char* what)
    {
        if (t.quoted || !t.key.empty() || !is_number(t.text))
            fail(std::string(what) + " must be a number");
        return std::atoi(t.text.c_str());
    }

    // Takes 1 to 64 characters, and a digit may come first. A dot is not allowed, so in the object
    // texts of library_handlers the dots between names are separators only.
    static bool is_name(const std::string& s)
    {
        if (s.empty() || s.size() > 64)
            return false;
        for (char c : s) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '$' || c == '%' || c == '/';
            if (!ok)
                return false;
        }
        return true;
    }

    std::string name(const Token& t, const char* what)
    {
        if (t.quoted || t.has_value || !is_name(t.text))
            fail(std::string(what) + " must be a name");
        return t.text;
    }

    // Only the first comma splits, so 1,2,3 fails because 2,3 is not a number. The npos test must
    // come first: npos + 1 wraps to 0, and the whole text would then be tested as the column.
    void check_pair(const std::string& key, const std::string& v)
    {
        size_t comma = v.find(',');
        if (comma == std::string::npos || !is_number(v.substr(0, comma)) ||
            !is_number(v.substr(comma + 1)))
            fail(key + " must be ROW,COL");
    }

    // Every part between commas must be a number, so 1,,3 and a trailing comma fail. With
    // max_count 3, the value 7,8 ends with n = 2 and passes, while 1,2,3,4 ends with n = 4 and
    // fails.
    void check_numbers(const std::string& key, const std::string& v, size_t max_count)
    {
        size_t n = 0, start = 0;
        for (;;) {
            size_t c = v.find(',', start);
            std::string part =
                v.substr(start, c == std::string::npos ? std::string::npos : c - start);
            if (!is_number(part))
                fail(key + " must be a number");
            ++n;
            if (c == std::string::npos)
                break;
            start = c + 1;
        }
        if (n > max_count)
            fail("too many values in " + key);
    }

    // Case counts, and a word may be repeated. An empty value yields one empty part, which is in
    // none of the sets passed here, so opt="" is refused.
    void check_words(const std::string& key, const std::string& v,
                     const std::set<std::string>& allowed)
    {
        size_t start = 0;
        for (;;) {
            size_t c = v.find(',', start);
            std::string part =
                v.substr(start, c == std::string::npos ? std::string::npos : c - start);
            if (!allowed.count(part))
                fail("unknown value '" + part + "' in " + key);
            if (c == std::string::npos)
                break;
            start = c + 1;
        }
    }

    // Selects the check that attributes runs on a value. The value stays text in DlbAttr whatever
    // its kind, so a reader has to convert numbers itself.
    enum class V { Pair, Number, Numbers3, Name, Text, Border, Type, Opts, FormOpts, Flag };

    struct AttrRule {
        const char* key;
        V kind;
        bool required;
    };

    // Checks key=value tokens from `first` against the rules; flags are bare
    // words listed as V::Flag.
    // Attributes of fields and region columns.
    static inline const std::vector<AttrRule> k_input_attrs = {
        {"buf", V::Name, true},     {"type", V::Type, false},  {"width", V::Number, false},
        {"pic", V::Text, false},    {"clist", V::Text, false}, {"help", V::Text, false},
        {"status", V::Text, false}, {"opt", V::Opts, false},   {"attr", V::Numbers3, false},
        {"bf", V::Name, false},     {"ef", V::Name, false},    {"val", V::Name, false}};

    // Region columns also name their line of a row that spans several.
    static inline const std::vector<AttrRule> k_column_attrs = [] {
        // Starts from a copy of k_input_attrs, which must stay defined above this table, because
        // the two are initialised in the order they are written.
        std::vector<AttrRule> r = k_input_attrs;
        r.push_back({"line", V::Number, false});
        return r;
    }();

    // Returns the pairs in the order written, without the flags. The tokens before first are the
    // positions that the caller reads itself. If nothing follows them, the loop does not run, but
    // the required attributes are still tested.
    std::vector<DlbAttr> attributes(const std::vector<Token>& toks, size_t first,
                                    const std::vector<AttrRule>& rules, bool* flag = nullptr)
    {
        std::vector<DlbAttr> out;
        std::set<std::string> seen;
        for (size_t i = first; i < toks.size(); ++i) {
            const Token& t = toks[i];
            if (!t.has_value) {
                bool is_flag = false;
                for (const AttrRule& s : rules)
                    if (s.kind == V::Flag && !t.quoted && t.text == s.key)
                        is_flag = true;
                // A statement without a Flag rule sends every leftover word or string here, so
                // surplus text at the end of a line is an error and is not ignored.
                if (!is_flag)
                    fail(t.quoted ? "unexpected string" : "unexpected word '" + t.text + "'");
                if (flag)
                    *flag = true;
                continue;
            }
            const AttrRule* sp = nullptr;
            // Flag rules are passed over here, which makes shadow=1 an unknown attribute.
            for (const AttrRule& s : rules)
                if (t.key == s.key && s.kind != V::Flag)
                    sp = &s;
            if (!sp)
                fail("unknown attribute " + t.key);
            // get returns the first match, so a second value would otherwise be lost without
            // notice.
            if (!seen.insert(t.key).second)
                fail("attribute " + t.key + " given twice");
            const std::string& v = t.text;
            switch (sp->kind) {
            case V::Pair: check_pair(t.key, v); break;
            case V::Number: check_numbers(t.key, v, 1); break;
            case V::Numbers3: check_numbers(t.key, v, 3); break;
            case V::Name:
                if (!is_name(v))
                    fail(t.key + " must be a name");
                break;
            case V::Text: break;
            case V::Border: check_words(t.key, v, {"none", "single", "double"}); break;
            case V::Type:
                check_words(t.key, v,
                            {"char", "text", "short", "ushort", "long", "ulong", "float", "double",
                             "date", "time", "yesno"});
                // check_words accepts a comma list, so char,text gets past it and has to be
                // stopped here.
                if (v.find(',') != std::string::npos)
                    fail("one type only");
                break;
            case V::Opts:
                check_words(t.key, v,
                            {"protected", "skip", "upper", "required", "display", "blankzero"});
                break;
            case V::FormOpts: check_words(t.key, v, {"verify_exit", "verify_quit"}); break;
            case V::Flag: break;
            }
            out.push_back(DlbAttr{t.key, v});
        }
        // Can only run after the loop, since attributes may come in any order.
        for (const AttrRule& s : rules)
            if (s.required && !seen.count(s.key))
                fail(std::string("attribute ") + s.key + " missing");
        return out;
    }

    // ------------------------------------------------------------ statements

    void need(const std::vector<Token>& toks, size_t n, const char* what)
    {
        // n includes the statement word. Callers run this before they index toks, because
        // operator[] does not check the range.
        if (toks.size() < n)
            fail(std::string(what) + " is incomplete");
    }

    void parse(Library& lib)
    {
        std::vector<Token> toks;
        // Forms and menus share one set of names, so a form and a menu cannot have the same name.
        std::set<std::string> objects;
        bool any = false;
        while (next_line(toks)) {
            if (toks.empty())
                continue;
            // k points into toks. form and menu read their lines into vectors of their own, so k
            // and the head they were given stay valid.
            const Token& k = toks[0];
            if (k.quoted || k.has_value)
                fail("statement expected");
            if (k.text == "library") {
                // any is set after every statement, so library is accepted once and only as the
                // first one. It may be left out, and lib.name then stays empty.
                if (any || !lib.name.empty())
                    fail("library must come first");
                need(toks, 2, "library");
                if (toks.size() > 2)
                    fail("unexpected text after library name");
                lib.name = name(toks[1], "library name");
            } else if (k.text == "form") {
                DlbForm f = form(toks);
                // line_ already stands at the block's end line here, so the error uses the line
                // saved from the head.
                if (!objects.insert(f.name).second)
                    fail_at(f.line, "object " + f.name + " defined twice");
                lib.forms.push_back(std::move(f));
            } else if (k.text == "menu") {
                DlbMenu m = menu(toks);
                if (!objects.insert(m.name).second)
                    fail_at(m.line, "object " + m.name + " defined twice");
                lib.menus.push_back(std::move(m));
            } else {
                fail("unknown statement '" + k.text + "'");
            }
            any = true;
        }
        // Submenus must name menus of the library.
        for (const DlbMenu& m : lib.menus)
            for (const DlbMenuItem& it : m.items)
                if (const std::string* s = it.get("submenu")) {
                    // This search waits until all statements are read, so an item may name a menu
                    // that is defined further down.
                    bool found = false;
                    for (const DlbMenu& o : lib.menus)
                        if (o.name == *s)
                            found = true;
                    if (!found)
                        fail_at(it.line, "submenu " + *s + " not in the library");
                }
    }

    // Builds a form from its head line, then takes item lines until its own end. Running out of
    // text before that is an error, so a form cut short does not get into the library.
    DlbForm form(const std::vector<Token>& head)
    {
        DlbForm f;
        f.line = line_;
        need(head, 2, "form");
        f.name = name(head[1], "form name");
        f.attrs = attributes(head, 2,
                             {{"at", V::Pair, true},
                              {"size", V::Pair, true},
                              {"border", V::Border, false},
                              {"attr", V::Number, false},
                              {"title", V::Text, false},
                              {"shadow", V::Flag, false},
                              {"help", V::Text, false},
                              {"status", V::Text, false},
                              {"start", V::Name, false},
                              {"bf", V::Name, false},
                              {"ef", V::Name, false},
                              {"val", V::Name, false},
                              {"options", V::FormOpts, false}},
                             &f.shadow);
        std::set<std::string> items;
        std::vector<Token> toks;
        for (;;) {
            if (!next_line(toks))
                fail("form " + f.name + " has no end");
            if (toks.empty())
                continue;
            const Token& k = toks[0];
            if (k.quoted || k.has_value)
                fail("item expected");
            if (k.text == "end") {
                if (toks.size() > 1)
                    fail("unexpected text after end");
                return f;
            }
            DlbItem it = item(toks);
            // Text items have no name and skip the duplicate test, so a form can hold many of
            // them.
            if (!it.name.empty() && !items.insert(it.name).second)
                fail("item " + it.name + " defined twice in " + f.name);
            // Columns share the names of the form's items. The region's own name is already in the
            // set, so a column cannot repeat that either.
            for (const DlbItem& c : it.columns)
                if (!items.insert(c.name).second)
                    fail_at(c.line, "item " + c.name + " defined twice in " + f.name);
            f.items.push_back(std::move(it));
        }
    }

    // NAME ROW COL of a named item, with at least n tokens on the line.
    void name_and_place(DlbItem& it, const std::vector<Token>& toks, size_t n, const char* what)
    {
        // The count comes first, so that tokens 1 to 3 exist. A button passes 5, as its label is
        // toks[4].
        need(toks, n, what);
        it.name = name(toks[1], "item name");
        it.row = number(toks[2], "row");
        it.col = number(toks[3], "column");
    }

    // Turns one item line into a DlbItem. A region also reads on through its end line, into a
    // separate vector, so toks and the reference k stay valid. No return is needed at the bottom,
    // because fail does not return.
    DlbItem item(const std::vector<Token>& toks)
    {
        DlbItem it;
        it.line = line_;
        const std::string& k = toks[0].text;
        if (k == "text") {
            it.kind = DlbKind::Text;
            // A text item has no name, so its row, column and literal stand one token earlier than
            // in the other items.
            need(toks, 4, "text");
            it.row = number(toks[1], "row");
            it.col = number(toks[2], "column");
            if (!toks[3].quoted)
                fail("text needs a quoted literal");
            it.text = toks[3].text;
            it.attrs = attributes(toks, 4, {{"attr", V::Number, false}});
            return it;
        }
        if (k == "field" || k == "display") {
            it.kind = k == "field" ? DlbKind::Field : DlbKind::Display;
            name_and_place(it, toks, 4, k.c_str());
            // A display has the shorter list: help, status, opt, clist and the bf, ef and val
            // handlers are unknown attributes there.
            if (it.kind == DlbKind::Field)
                it.attrs = attributes(toks, 4, k_input_attrs);
            else
                it.attrs = attributes(toks, 4,
                                      {{"buf", V::Name, true},
                                       {"type", V::Type, false},
                                       {"width", V::Number, false},
                                       {"pic", V::Text, false},
                                       {"attr", V::Numbers3, false}});
            return it;
        }
        if (k == "button") {
            it.kind = DlbKind::Button;
            name_and_place(it, toks, 5, "button");
            if (!toks[4].quoted)
                fail("button needs a quoted label");
            it.text = toks[4].text;
            if (it.text.empty())
                fail("empty button label");
            it.attrs = attributes(toks, 5,
                                  {{"action", V::Name, true},
                                   {"help", V::Text, false},
                                   {"status", V::Text, false},
                                   {"attr", V::Numbers3, false}});
            return it;
        }
        if (k == "list") {
            it.kind = DlbKind::List;
            name_and_place(it, toks, 4, "list");
            it.attrs = attributes(toks, 4,
                                  {{"rows", V::Number, true},
                                   {"width", V::Number, true},
                                   {"section", V::Text, true},
                                   {"buf", V::Name, true},
                                   {"help", V::Text, false},
                                   {"status", V::Text, false},
                                   {"attr", V::Numbers3, false}});
            return it;
        }
        if (k == "region") {
            it.kind = DlbKind::Region;
            name_and_place(it, toks, 4, "region");
            // Here rows takes a name, while the rows of a list is a number; the visible count of a
            // region is the number in shown.
            it.attrs = attributes(toks, 4,
                                  {{"rows", V::Name, true},
                                   {"shown", V::Number, true},
                                   {"data_rows", V::Number, false},
                                   {"lines", V::Number, false},
                                   {"help", V::Text, false},
                                   {"status", V::Text, false},
                                   {"bf", V::Name, false},
                                   {"ef", V::Name, false},
                                   {"bs", V::Name, false},
                                   {"es", V::Name, false},
                                   {"br", V::Name, false},
                                   {"er", V::Name, false}});
            std::vector<Token> ct;
            for (;;) {
                if (!next_line(ct))
                    fail("region " + it.name + " has no end");
                if (ct.empty())
                    continue;
                if (ct[0].quoted || ct[0].has_value)
                    fail("column expected");
                // This end closes the region only, and the form still needs its own.
                if (ct[0].text == "end") {
                    if (ct.size() > 1)
                        fail("unexpected text after end");
                    break;
                }
                if (ct[0].text != "column")
                    fail("only columns can stand in a region");
                DlbItem c;
                c.kind = DlbKind::Column;
                // This is the line in the library text, used for errors, and is separate from the
                // column's line attribute. A column gives no row, so c.row stays 0.
                c.line = line_;
                need(ct, 3, "column");
                c.name = name(ct[1], "column name");
                c.col = number(ct[2], "column");
                c.attrs = attributes(ct, 3, k_column_attrs);
                it.columns.push_back(std::move(c));
            }
            // Reported at the region's head, since line_ has by now reached its end line.
            if (it.columns.empty())
                fail_at(it.line, "region " + it.name + " has no columns");
            return it;
        }
        fail("unknown item '" + k + "'");
    }

    // Works like form: the head line first, then item lines until end. The kind is the third word
    // and has no default, so a menu that leaves it out is refused.
    DlbMenu menu(const std::vector<Token>& head)
    {
        DlbMenu m;
        m.line = line_;
        need(head, 3, "menu");
        m.name = name(head[1], "menu name");
        if (head[2].quoted || head[2].has_value ||
            (head[2].text != "bar" && head[2].text != "popup"))
            fail("menu kind must be bar or popup");
        m.bar = head[2].text == "bar";
        m.attrs = attributes(head, 3,
                             {{"at", V::Pair, true},
                              {"width", V::Number, false},
                              {"border", V::Border, false},
                              {"attr", V::Number, false},
                              {"title", V::Text, false},
                              {"help", V::Text, false}});
        std::vector<Token> toks;
        for (;;) {
            if (!next_line(toks))
                fail("menu " + m.name + " has no end");
            if (toks.empty())
                continue;
            if (toks[0].quoted || toks[0].has_value)
                fail("item expected");
            if (toks[0].text == "end") {
                if (toks.size() > 1)
                    fail("unexpected text after end");
                break;
            }
            if (toks[0].text != "item")
                fail("only items can stand in a menu");
            DlbMenuItem it;
            it.line = line_;
            need(toks, 2, "item");
            if (!toks[1].quoted)
                fail("item needs a quoted label");
            it.label = toks[1].text;
            if (it.label.empty())
                fail("empty item label");
            it.attrs = attributes(toks, 2,
                                  {{"mark", V::Number, false},
                                   {"mark_attr", V::Number, false},
                                   {"col", V::Number, false},
                                   {"desc", V::Text, false},
                                   {"action", V::Name, false},
                                   {"submenu", V::Name, false},
                                   {"help", V::Text, false}});
            // The two are equal when both or neither are given, so each item that passes has
            // exactly one of them.
            bool a = it.get("action") != nullptr, s = it.get("submenu") != nullptr;
            if (a == s)
                fail("item needs either action or submenu");
            // mark counts from 0: the label Exit has 4 characters, so 0 to 3 pass and 4 fails.
            // attributes has already checked that the value is all digits, so atoi cannot meet
            // anything else.
            if (const std::string* mk = it.get("mark"))
                if (static_cast<size_t>(std::atoi(mk->c_str())) >= it.label.size())
                    fail("mark outside the label");
            m.items.push_back(std::move(it));
        }
        if (m.items.empty())
            fail_at(m.line, "menu " + m.name + " has no items");
        return m;
    }
};

// The result points into attrs and lasts only as long as the object that holds them. Null means
// the attribute was not given, which differs from an empty value.
const std::string* find_attr(const std::vector<DlbAttr>& attrs, const char* key)
{
    for (const DlbAttr& a : attrs)
        if (a.key == key)
            return &a.value;
    return nullptr;
}

}  // namespace

const std::string* DlbItem::get(const char* key) const
{
    return find_attr(attrs, key);
}
const std::string* DlbForm::get(const char* key) const
{
    return find_attr(attrs, key);
}
const std::string* DlbMenuItem::get(const char* key) const
{
    return find_attr(attrs, key);
}
const std::string* DlbMenu::get(const char* key) const
{
    return find_attr(attrs, key);
}

// A null text is parsed as an empty one, with len forced to 0 so that nothing is read through it.
// An empty text is no error and gives a library without forms or menus.
Library* library_parse(const char* text, size_t len, const char* filename, std::string* error)
{
    if (!text)
        len = 0;
    Parser p(text ? text : "", len, filename ? filename : "?");
    return p.run(error);
}

// Pointers got from library_form, library_menu or get point into the library and end with it. A
// null lib is accepted, as delete ignores it.
void close_library(Library* lib)
{
    delete lib;
}

// Compares names with case. The parser refuses duplicates, so the first match is the only one;
// null means the name, or one of the arguments, is missing.
const DlbForm* library_form(const Library* lib, const char* name)
{
    if (!lib || !name)
        return nullptr;
    for (const DlbForm& f : lib->forms)
        if (f.name == name)
            return &f;
    return nullptr;
}

const DlbMenu* library_menu(const Library* lib, const char* name)
{
    if (!lib || !name)
        return nullptr;
    for (const DlbMenu& m : lib->menus)
        if (m.name == name)
            return &m;
    return nullptr;
}

// Lists forms first, each followed by its items and their columns, and then the menu items. A
// handler used in several places appears once for each, and a null lib gives an empty list.
std::vector<HandlerRef> library_handlers(const Library* lib)
{
    std::vector<HandlerRef> out;
    if (!lib)
        return out;
    // Picks out handlers by attribute key alone; buf and start hold names too but are skipped. An
    // action can belong to a menu item or a button, and the first four letters of obj decide
    // which, so only menu objects may have a text that begins with menu.
    auto add = [&](const std::vector<DlbAttr>& attrs, const std::string& obj, int line) {
        for (const DlbAttr& a : attrs) {
            Slot s;
            if (a.key == "val")
                s = Slot::Validator;
            else if (a.key == "bf" || a.key == "ef" || a.key == "bs" || a.key == "es" ||
                     a.key == "br" || a.key == "er")
                s = Slot::Hook;
            else if (a.key == "action")
                s = obj.compare(0, 4, "menu") == 0 ? Slot::MenuAction : Slot::Hook;
            else
                continue;
            out.push_back(HandlerRef{a.value, s, obj, line});
        }
    };
    for (const DlbForm& f : lib->forms) {
        add(f.attrs, "form " + f.name, f.line);
        for (const DlbItem& it : f.items) {
            // Texts, lists and displays fall under field as well, but their attribute rules admit
            // no handler, so they add nothing to the list.
            const char* kind = it.kind == DlbKind::Button   ? "button "
                               : it.kind == DlbKind::Region ? "region "
                                                            : "field ";
            add(it.attrs, kind + f.name + "." + it.name, it.line);
            for (const DlbItem& c : it.columns)
                add(c.attrs, "column " + f.name + "." + it.name + "." + c.name, c.line);
        }
    }
    for (const DlbMenu& m : lib->menus)
        for (const DlbMenuItem& it : m.items)
            add(it.attrs, "menu " + m.name + " \"" + it.label + "\"", it.line);
    return out;
}

// Uses the same list as library_handlers, so a name in several places is reported for each of
// them. With a null lib that list is empty, and lib->path below is not reached.
std::vector<std::string> unbound_handlers(const Library* lib, const NameEntry* table)
{
    std::vector<std::string> out;
    for (const HandlerRef& r : library_handlers(lib)) {
        const NameEntry* e = names_find(table, r.name.c_str());
        // Finding the name is not enough: the entry's kind must also match the slot, so a hook's
        // name given as a validator is reported when the two kinds differ.
        if (e && e->h.kind == slot_kind(r.slot))
            continue;
        out.push_back(lib->path + ":" + std::to_string(r.line) + ": " + r.name + " (" +
                      slot_name(r.slot) + " of " + r.object +
                      (e ? ", bound with another kind)" : ")"));
    }
    return out;
}

}  // namespace kit
