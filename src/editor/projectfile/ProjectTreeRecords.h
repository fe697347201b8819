#pragma once

#include "editor/projectfile/ProjectFileData.h"

class DeviceFactory;
class Project;

// Between the object tree and the tree records of a project file. Only what
// a device's definition cannot give again is stored: the groups, subgroups
// and devices, and the texts and user icons of the sub-item entries and of
// the nested entries and push buttons under them.

// The records of the project's tree in pre-order.
std::vector<ProjectTreeRecord> collectTreeRecords(const Project& project);

// Builds the tree of an opened project from its records. The devices are in
// the project already; each device node gets its device, which `factory` then
// sets up from its definition (sub-tree included), and the records of levels
// 3 and 4 restore the texts and icons of the rebuilt nodes in their order.
// False when a record has no node to land on or a device cannot be set up
// (its definition changed or is missing): the caller drops the whole project.
// `recordTexts`, the different texts among the records when known, lets the
// tree make room for its texts at once.
// The records are taken one by one, and their room freed as the tree grows.
bool rebuildTree(Project& project, std::deque<ProjectTreeRecord> records, DeviceFactory& factory,
                 const NodeTexts::Room& recordTexts = {});
