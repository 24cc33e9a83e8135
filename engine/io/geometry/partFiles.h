#pragma once

// Part files named by a job's part list, a group file or a cluster file, resolved to existing
// geometry files and handed to the engine's group and cluster calls.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/geometry/clusterFile.h"
#include "engine/io/geometry/groupFile.h"

namespace zorafit {

// One entry of a part-file list: the name is resolved and normalised in place.
struct partFileEntry {
    std::string name;
    int count = 0;
    int flag = 0; // non-zero: the part is also nested on its own
};

// The file a part name stands for: the name itself, else the name (with ".prf", ".dxf" or
// ".geo" added when it has none of them) in each folder in turn; written with '/'.
std::optional<std::string> dwgResolvePartFile(const std::string& name, const std::vector<std::string>& folders);

// Adds every entry to the open group with NAddGroupMember: 1 when all were added, 0 when a file
// is not found, else the first answer other than 1.
int dwgLoadPartFiles(std::vector<partFileEntry>& entries, const std::vector<std::string>& folders);

// Reads a group file and adds its members; a file that can't be read is dropped with a warning
// naming it. 1 when all members were added.
int groupFileLoad(const std::string& path, const std::vector<std::string>& folders,
                  const std::function<void(const std::string&)>& warn);

// Each block's lead-ins, then its lead-outs, into the open cluster lead drawing: each lead starts
// (kind 4 with its angle, else 3), changes the cutter diameter unless that is -1.0, draws its
// entities and ends; stops at the first answer other than 1.
int clusterFeedLeadBlocks(const std::vector<clusterLeadBlock>& blocks);
// The cluster's lead blocks as its lead geometry.
int clusterFeedLeads(const clusterFile& cluster);
// The lead geometry of a cluster from its ".cls" file in the data folder: 1 when there is no such
// file (no leads to add), 0 when it can't be read, else the engine's answer.
int clusterReadLeadGeometry(const std::string& dataFolder, const std::string& clusterName);

} // namespace zorafit
