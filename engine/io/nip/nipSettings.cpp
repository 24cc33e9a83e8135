/*
 * Copies the children of a SETTINGS group into string records nested the way the groups are. Each
 * parse walks its group once through eachChild, picks a field by a word found in the child's name
 * and takes the text from entryValue. Known groups that have children are handed to the parse of a
 * nested record, and unknown names are passed over without a fault.
 */
#include "engine/io/nip/nipSettings.h"

namespace zorafit {

namespace {

// Every child once, in file order, through the list's single pass.
template <class F> void eachChild(Node& group, F&& visit)
{
    // next() moves a cursor kept in the list, so a second walk over the same group would start
    // past the end and visit nothing.
    NipLinkedList* list = group.children();
    if (!list) return;
    for (int i = 0, n = list->count(); i < n; ++i)
        if (Node* child = list->next()) visit(*child);
}

// A child without children of its own counts as an entry; an empty group's value is empty.
std::string entryValue(const Node& child)
{
    const auto* entry = dynamic_cast<const Attribute*>(&child);
    return entry ? entry->value() : std::string();
}

bool isEntry(const Node& child) { return !child.children() || child.children()->count() == 0; }

} // namespace

// The order of the words decides, not their place in the key: OUTPUT_DATA tested against DATA,
// OUTPUT, TEMPORARY gives 0. Case counts, and the tree upper-cases group names but not entry keys.
int nipMatchWord(std::string_view key, std::initializer_list<std::string_view> words)
{
    int index = 0;
    for (std::string_view word : words) {
        if (key.find(word) != std::string_view::npos) return index;
        ++index;
    }
    return -1;
}

int NipDirSection::parse(Node& group)
{
    eachChild(group, [&](Node& child) {
        if (!isEntry(child)) return;
        // The index of the matched word selects the field, so this array and the word list must
        // keep the same order. A repeated key overwrites the earlier value.
        std::string* fields[] = {&data, &output, &temporary};
        const int word = nipMatchWord(child.name(), {"DATA", "OUTPUT", "TEMPORARY"});
        if (word >= 0) *fields[word] = entryValue(child);
    });
    return 0;
}

int NipOutputSection::parse(Node& group)
{
    eachChild(group, [&](Node& child) {
        if (!isEntry(child)) return;
        std::string* fields[] = {&format, &result, &error};
        const int word = nipMatchWord(child.name(), {"FORMAT", "RESULT", "ERROR"});
        if (word >= 0) *fields[word] = entryValue(child);
    });
    return 0;
}

int NipFileSection::parse(Node& group)
{
    eachChild(group, [&](Node& child) {
        // An OUTPUT group without children counts as an entry and leaves output null.
        if (isEntry(child)) {
            if (nipMatchWord(child.name(), {"MESSAGE"}) == 0) message = entryValue(child);
        } else if (nipMatchWord(child.name(), {"OUTPUT"}) == 0) {
            output = std::make_unique<NipOutputSection>();
            output->parse(child);
        }
    });
    return 0;
}

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
int NipSettingsSection::parse(Node& group)
{
    nestType = nipNotGiven;
    language = nipNotGiven;
    directories.reset();
    files.reset();
    // The 0 makes NipReader::parse treat the group as missing. A group holding only unknown names
    // still gives 1.
    if (!group.children() || group.children()->count() == 0) return 0;
    eachChild(group, [&](Node& child) {
        if (isEntry(child)) {
            switch (nipMatchWord(child.name(), {"NEST_TYPE", "LANGUAGE", "DIRECTORIES", "FILES"})) {
            case 0:
                nestType = entryValue(child);
                break;
            case 1:
                language = entryValue(child);
                break;
            case 2:
                // A DIRECTORIES without children still yields a record, with its three texts at
                // "$".
                directories = std::make_unique<NipDirSection>();
                break;
            case 3:
                files = std::make_unique<NipFileSection>();
                break;
            default:
                break;
            }
            return;
        }
        if (nipMatchWord(child.name(), {"DIRECTORIES"}) == 0) {
            directories = std::make_unique<NipDirSection>();
            directories->parse(child);
        } else if (nipMatchWord(child.name(), {"FILES"}) == 0) {
            files = std::make_unique<NipFileSection>();
            files->parse(child);
        }
    });
    return 1;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace zorafit
