#include "engine/io/nip/nipTree.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zorafit {

namespace {

// One depth shared by every write, as the layout is one indentation level per open group.
int nipWriteDepth = 0;

void indent(std::string& out) { out.append(static_cast<std::size_t>(nipWriteDepth), '\t'); }

bool blankChar(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct groupRule {
    std::string_view enclosing;
    std::array<std::string_view, 12> names;
};

// First rule whose enclosing prefix matches decides; names are compared by prefix.
constexpr std::array<groupRule, 8> groupRules{{
    {"", {"SETTING", "PARAMETER", "PARTLIST", "SHEETLIS", "PART", "SHEET"}},
    {"SETTING", {"DIRECTORIES", "FILE"}},
    {"PARAMETER",
     {"FLATEND", "OPTIMIZER", "MASTER_PLATE", "SHEAR_PARAMS", "CUTTING_SEQUENCE", "CUTTER_PATH", "STRIP_PARAMS",
      "PARALLELOGRAM_PARAMS", "GUILLOTIN_CUT", "IF_GUILLOTIN_CUT", "IFM", "REMNANT"}},
    {"PARTLIST", {"PART"}},
    {"SHEETLIS", {"SHEET", "LOCAL"}},
    {"FILE", {"OUTPUT"}},
    {"PART", {"CLUSTER"}},
    {"SHEET", {"MULTI_TORCH", "LOCAL", "SHEET_SHEAR_PARAMS", "NONUNIFORM_COLLAR"}},
}};

} // namespace

NipLinkedList::~NipLinkedList()
{
    // Released node after node, so a long list never recurses through its siblings.
    std::unique_ptr<Node> node = std::move(head_);
    while (node) {
        std::unique_ptr<Node> following = std::move(node->next_);
        node.reset();
        node = std::move(following);
    }
}

void NipLinkedList::append(std::unique_ptr<Node> node)
{
    Node* added = node.get();
    added->prev_ = tail_;
    if (tail_) tail_->next_ = std::move(node);
    else head_ = std::move(node);
    tail_ = added;
    ++count_;
}

Node* NipLinkedList::next()
{
    if (position_ == 0) cursor_ = head_.get();
    else if (cursor_) cursor_ = cursor_->next_.get();
    ++position_;
    return cursor_;
}

Node::~Node()
{
    std::unique_ptr<Node> node = std::move(next_);
    while (node) {
        std::unique_ptr<Node> following = std::move(node->next_);
        node.reset();
        node = std::move(following);
    }
}

NipLinkedList* Node::addChild(std::unique_ptr<Node> node)
{
    if (!children_) children_ = std::make_unique<NipLinkedList>();
    if (node) children_->append(std::move(node));
    return children_.get();
}

bool Attribute::write(std::string& out) const
{
    indent(out);
    ++nipWriteDepth;
    out += '(';
    out += name();
    out += ' ';
    out += value_;
    out += ")\n";
    --nipWriteDepth;
    return true;
}

bool Section::write(std::string& out) const
{
    const bool named = !name().empty();
    if (named) {
        indent(out);
        out += '(';
        out += name();
        out += '\n';
        ++nipWriteDepth;
    }
    if (children())
        for (const Node* child = children()->head(); child; child = child->nextSibling()) child->write(out);
    if (named) {
        --nipWriteDepth;
        indent(out);
        out += ")\n";
    }
    return true;
}

struct Section::reader {
    std::string text; // carriage returns before line feeds dropped, a run of them too
    std::size_t pos = 0;
    int line = 1;
    nipSyntaxResult result;

    // The first parenthesis at or after pos, or npos. The next of each kind is found by memchr and
    // kept until passed: a search for either would test every character against both.
    std::size_t nextParenthesis()
    {
        if (!searched || (open != std::string::npos && open < pos)) open = text.find('(', pos);
        if (!searched || (close != std::string::npos && close < pos)) close = text.find(')', pos);
        searched = true;
        return std::min(open, close);
    }
    bool searched = false;
    std::size_t open = std::string::npos, close = std::string::npos;
};

nipSyntaxResult Section::parse(std::string_view input)
{
    reader r;
    r.text.reserve(input.size());
    // A run of carriage returns before a line feed is one line end (files written in text mode
    // twice end their lines so); dropping only the last would let a name keep the others and lose
    // one more at every read. The text between carriage returns is copied a run at a time.
    for (std::size_t i = 0; i < input.size();) {
        const std::size_t cr = std::min(input.find('\r', i), input.size());
        r.text.append(input.substr(i, cr - i));
        std::size_t j = cr;
        while (j < input.size() && input[j] == '\r') ++j;
        if (j != cr && (j == input.size() || input[j] != '\n')) r.text.append(input.substr(cr, j - cr));
        i = j;
    }
    parseFrom(r, 0);
    r.result.lastLine = r.line;
    return r.result;
}

bool Section::parseFrom(reader& r, int depth)
{
    std::string key;
    std::string value;
    while (r.pos < r.text.size()) {
        const std::size_t end = r.nextParenthesis();
        const std::size_t stop = end == std::string::npos ? r.text.size() : end;
        const std::string_view chunk(r.text.data() + r.pos, stop - r.pos);
        const int chunkLine = r.line;
        for (std::size_t at = chunk.find('\n'); at != std::string_view::npos; at = chunk.find('\n', at + 1)) ++r.line;
        if (chunk.size() > chunkLimit) {
            r.result.fault = nipSyntaxFault::chunkTooLong;
            r.result.line = chunkLine;
            return false;
        }
        const char terminator = end == std::string::npos ? '\0' : r.text[end];
        r.pos = end == std::string::npos ? r.text.size() : end + 1;
        if (isBlankText(chunk) || hasCommentMark(chunk)) continue;
        nipSplitKeyValue(chunk, key, value);
        if (terminator == ')') {
            if (key.empty()) return true;
            auto entry = std::make_unique<Attribute>();
            entry->setName(key);
            entry->setValue(value);
            addChild(std::move(entry));
            continue;
        }
        if (terminator != '(' || key.empty()) continue;
        toUpperInPlace(key);
        if (!nipAcceptsGroup(name(), key)) continue;
        if (depth + 1 > depthLimit) {
            r.result.fault = nipSyntaxFault::nestedTooDeep;
            r.result.line = chunkLine;
            return false;
        }
        auto group = std::make_unique<Section>();
        group->setName(key);
        Section* opened = group.get();
        addChild(std::move(group));
        if (!opened->parseFrom(r, depth + 1)) return false;
    }
    return true;
}

Node* Section::findChild(std::string_view wanted)
{
    NipLinkedList* list = children();
    if (!list) return nullptr;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (child && child->name() == wanted) return child;
    }
    return nullptr;
}

void nipSplitKeyValue(std::string_view chunk, std::string& key, std::string& value)
{
    std::size_t i = 0;
    while (i < chunk.size() && (blankChar(chunk[i]) || chunk[i] == '\n')) ++i;
    const std::size_t keyStart = i;
    while (i < chunk.size() && !blankChar(chunk[i]) && chunk[i] != '\n') ++i;
    key.assign(chunk.substr(keyStart, i - keyStart));
    value.clear();
    // The rest without its tabs and line feeds, a run between them at a time.
    std::size_t run = i;
    for (; i < chunk.size(); ++i) {
        if (chunk[i] != '\t' && chunk[i] != '\n') continue;
        value.append(chunk.substr(run, i - run));
        run = i + 1;
    }
    value.append(chunk.substr(run));
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) {
        value.clear();
        return;
    }
    value.erase(value.find_last_not_of(' ') + 1);
    value.erase(0, first);
}

bool isBlankText(std::string_view text)
{
    for (char c : text)
        if (!blankChar(c)) return false;
    return true;
}

bool hasCommentMark(std::string_view text) { return text.find('#') != std::string_view::npos; }

void toUpperInPlace(std::string& text)
{
    for (char& c : text) c = upper(c);
}

bool nipAcceptsGroup(std::string_view enclosing, std::string_view name)
{
    for (const groupRule& rule : groupRules) {
        const bool matches = rule.enclosing.empty() ? enclosing.empty() : enclosing.starts_with(rule.enclosing);
        if (!matches) continue;
        for (std::string_view accepted : rule.names)
            if (!accepted.empty() && name.starts_with(accepted)) return true;
        return false;
    }
    return false;
}

std::string nipWriteTree(const Section& root)
{
    std::string out;
    root.write(out);
    return out;
}

} // namespace zorafit
