#pragma once

// A read job as lines a person can check: the tree as the syntax read it, then the records.

#include <string>

#include "engine/io/nip/nipReader.h"

namespace zorafit {

// One line per node, two spaces per depth: "group NAME" or "entry KEY = VALUE", with "\\" and
// carriage returns escaped so that every line stays one line.
std::string nipDumpTree(const Section& root);
// "settings.NEST_TYPE = ..." lines for the records the read made.
std::string nipDumpRecords(const NipReader& reader);

} // namespace zorafit
