#pragma once

// The programmer choices of the program devices dialog, built from the
// project: the external programmer, the two file-transfer outputs, then every
// device that speaks the network protocol, and which of them is the default.
#include <QString>
#include <QStringList>

#include "editor/tree/NodeId.h"

#include <functional>
#include <optional>
#include <vector>

class Project;

struct ProgrammerChoices {
    // Values of the Programmer map besides device indexes.
    static constexpr int External = -1;
    static constexpr int Manual = -2;
    static constexpr int Bootlyn = -3;

    QStringList texts;
    std::vector<int> Programmer; // choice index -> device index or one of the values above
    int defaultIndex = 0;

    // The default is the first device programmer whose definition can set
    // addresses, else the first device programmer, else the external one.
    static ProgrammerChoices build(const Project& project, const std::function<QString(int)>& nodeText);
    // The devices that "Only program selected device." keeps for the tree
    // node `selected`: a sub-item stands for its device, a device for itself,
    // a subgroup or group for every device below it. Nothing when no node is
    // selected.
    static std::optional<std::vector<bool>> selectionFor(const Project& project, NodeId selected);
    // The choices that talk to a connection device (not the file transfers).
    static bool isNetworkChoice(int index) { return index == 0 || index > 2; }
};
