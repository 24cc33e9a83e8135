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

enum class nipKeyTest { contains, equals, begins17 };

template <class R> struct nipRule {
    nipKeyTest test;
    const char* word;
    std::variant<std::string R::*, int R::*, double R::*> field;
};

bool nipKeyMatches(nipKeyTest test, std::string_view key, std::string_view word);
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
                if constexpr (std::is_same_v<T, std::string>) record.*member = value;
                else if constexpr (std::is_same_v<T, int>) record.*member = nipLeadingInt(value);
                else record.*member = nipLeadingReal(value);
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

// A real in its shortest form that reads back to the same double.
std::string nipRealText(double value);

// The value of a field as text, for listing a record.
template <class R, class M> std::string nipFieldText(const R& record, M member)
{
    using T = std::remove_cvref_t<decltype(record.*member)>;
    if constexpr (std::is_same_v<T, std::string>) return record.*member;
    else if constexpr (std::is_same_v<T, int>) return std::to_string(record.*member);
    else return nipRealText(record.*member);
}

} // namespace zorafit
