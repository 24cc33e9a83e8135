#pragma once

// The job file's syntax: parenthesised keyword text read into a tree of named groups whose
// leaves are key and value entries, and written back as indented text. It knows the group names
// and which group may hold which; what the entries mean is for the typed records read from it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zorafit {

class Node;

// The children of a group in file order, walked by one forward pass that is never rewound.
class NipLinkedList {
public:
    NipLinkedList() = default;
    NipLinkedList(const NipLinkedList&) = delete;
    NipLinkedList& operator=(const NipLinkedList&) = delete;
    virtual ~NipLinkedList();

    void append(std::unique_ptr<Node> node);
    // The first call gives the head, each later one the node after; none after the last.
    Node* next();

    Node* head() const { return head_.get(); }
    Node* tail() const { return tail_; }
    int count() const { return count_; }

private:
    std::unique_ptr<Node> head_;
    Node* tail_ = nullptr;
    Node* cursor_ = nullptr;
    int position_ = 0;
    int count_ = 0;
};

class Node {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    virtual bool write(std::string& out) const = 0;
    virtual bool isSection() const { return false; }
    // Appends a node (none only makes the list) and gives the list.
    NipLinkedList* addChild(std::unique_ptr<Node> node);
    // Deletes the whole subtree.
    void clearChildren() { children_.reset(); }

    void setName(std::string_view text) { name_ = std::string(text); }
    const std::string& name() const { return name_; }
    NipLinkedList* children() const { return children_.get(); }
    Node* nextSibling() const { return next_.get(); }
    Node* prevSibling() const { return prev_; }

private:
    friend class NipLinkedList;
    std::string name_;
    std::unique_ptr<NipLinkedList> children_;
    std::unique_ptr<Node> next_;
    Node* prev_ = nullptr;
};

class Attribute : public Node {
public:
    bool write(std::string& out) const override;
    void setValue(std::string_view text) { value_ = std::string(text); }
    const std::string& value() const { return value_; }

private:
    std::string value_;
};

// Why a job file's text was refused outright; the syntax itself absorbs everything else.
enum class nipSyntaxFault { none, chunkTooLong, nestedTooDeep };

struct nipSyntaxResult {
    nipSyntaxFault fault = nipSyntaxFault::none;
    int line = 0;     // the line the fault stands on (1 first)
    int lastLine = 1; // the line reading stopped on
    bool ok() const { return fault == nipSyntaxFault::none; }
};

class Section : public Node {
public:
    // The longest chunk between two parentheses that a job file may hold.
    static constexpr std::size_t chunkLimit = 1023;
    // Groups deeper than this refuse the file: the name rules let SHEET_SHEAR_PARAMS hold itself.
    static constexpr int depthLimit = 32;

    bool write(std::string& out) const override;
    bool isSection() const override { return true; }
    // Reads a whole text into this group; the root reads to the end or to a ")" that closes it.
    nipSyntaxResult parse(std::string_view text);
    // The first further child named exactly so, continuing the children's single pass.
    Node* findChild(std::string_view name);

private:
    struct reader;
    bool parseFrom(reader& r, int depth);
};

// The key (first run of non-blanks) and the value (the rest without tabs and line feeds, trimmed
// of spaces at both ends) of a chunk.
void nipSplitKeyValue(std::string_view chunk, std::string& key, std::string& value);
// Nothing but spaces and tabs, or nothing at all.
bool isBlankText(std::string_view text);
bool hasCommentMark(std::string_view text);
void toUpperInPlace(std::string& text);
// Whether a group of that name (upper case) opens a sub-group inside the enclosing group.
bool nipAcceptsGroup(std::string_view enclosing, std::string_view name);

// The text of a tree as the writer lays it out: tabs per depth, groups' ")" on lines of their own.
std::string nipWriteTree(const Section& root);

} // namespace zorafit
