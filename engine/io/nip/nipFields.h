#pragma once

// Entries of a job file's group stored into the fields of a record by a table of rules: the
// first rule whose word the key matches decides, and the value converts as atoi and atof do.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/io/nip/nipTree.h"

namespace zorafit {

enum class nipKeyTest { contains, equals, begins };

// Angles in degrees, at most 50; cut tells that a list held more and lost the rest.
struct nipAngleList {
    static constexpr int limit = 50;
    double angles[limit] = {};
    int count = 0;
    bool cut = false;
    // Appends the comma-separated angles of a value: an empty piece between commas is 0, a
    // comma at the end adds nothing.
    void append(std::string_view text);
};

template <class R> struct nipRule {
    nipKeyTest test;
    const char* word;
    std::variant<std::string R::*, int R::*, double R::*, nipAngleList R::*> field;
};

bool nipKeyMatches(nipKeyTest test, std::string_view key, std::string_view word);

// The first entry stored since nipClearBadNumber whose value is a number no field can hold: an
// integer beyond the int range, a real beyond a double's, "nan" or "inf". As atoi and atof read
// them they would become 0 without a word; the job reader refuses the file instead.
struct nipBadNumber {
    std::string key;
    std::string value;
};
const nipBadNumber& nipFirstBadNumber();
void nipClearBadNumber();
// True when the value is such a number for an integer field (`integer`) or a real one.
bool nipNumberDamaged(std::string_view text, bool integer);
void nipNoteBadNumber(std::string_view key, const std::string& value);
int nipLeadingInt(const std::string& text);
double nipLeadingReal(const std::string& text);

// The value of a child read as an entry: an empty group's value is empty.
std::string nipEntryValue(const Node& child);
// A child with children of its own is a sub-group; any other is an entry.
bool nipIsGroup(const Node& child);

// Stores the value by the first rule the key matches; false when none does.
template <class R>
bool nipStoreEntry(R& record, std::span<const nipRule<R>> rules, std::string_view key, const std::string& value)
{
    for (const nipRule<R>& rule : rules) {
        if (!nipKeyMatches(rule.test, key, rule.word)) continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (!std::is_same_v<T, std::string>)
                    if (nipNumberDamaged(value, std::is_same_v<T, int>)) nipNoteBadNumber(key, value);
                if constexpr (std::is_same_v<T, std::string>) record.*member = value;
                else if constexpr (std::is_same_v<T, int>) record.*member = nipLeadingInt(value);
                else if constexpr (std::is_same_v<T, double>) record.*member = nipLeadingReal(value);
                else (record.*member).append(value);
            },
            rule.field);
        return true;
    }
    return false;
}

// Every entry of the group (not its sub-groups) through the rules.
template <class R> void nipStoreEntries(R& record, std::span<const nipRule<R>> rules, Node& group)
{
    NipLinkedList* list = group.children();
    if (!list) return;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (child && !nipIsGroup(*child) && !child->name().empty())
            nipStoreEntry(record, rules, child->name(), nipEntryValue(*child));
    }
}

// A real as %g writes it, with the fewest digits from six up that read back to the same double.
std::string nipRealText(double value);

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// The value of a field as text, for listing a record.
template <class R, class M> std::string nipFieldText(const R& record, M member)
{
    using T = std::remove_cvref_t<decltype(record.*member)>;
    if constexpr (std::is_same_v<T, std::string>) return record.*member;
    else if constexpr (std::is_same_v<T, int>) return std::to_string(record.*member);
    else if constexpr (std::is_same_v<T, double>) return nipRealText(record.*member);
    else {
        std::string text;
        const nipAngleList& list = record.*member;
        for (int i = 0; i < list.count; ++i) text += (i ? "," : "") + nipRealText(list.angles[i]);
        return text;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// "PREFIXWORD = value" lines of every field the rules name, for listing a record.
template <class R>
void nipListFields(std::string& out, const std::string& prefix, const R& record, std::span<const nipRule<R>> rules)
{
    for (const auto& rule : rules)
        std::visit([&](auto member) { out += prefix + rule.word + " = " + nipFieldText(record, member) + "\n"; },
                   rule.field);
}

} // namespace zorafit
