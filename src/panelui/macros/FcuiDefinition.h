#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class DefinitionStore;

// What a device type's definition gives the user-interface maker: its FCUI
// section (sub-items with their command and value lists) and the codes of
// its Commands.
struct FcuiList {
    QString name;
    QStringList items; // one per SubItems entry, split at ","
};

struct DeviceCommand {
    QString name;
    int code = 0;
};

// FCUI SubItems: the decimal child positions, empty when there are none.
QStringList fcuiSubItems(const DefinitionStore& store, const QString& type);
// FCUI Cmd<k>Name / Cmd<k>Valu for k below CmdCount.
std::vector<FcuiList> fcuiCommandLists(const DefinitionStore& store, const QString& type);
// FCUI Val<k>Name / Val<k>Valu for k below ValCount.
std::vector<FcuiList> fcuiValueLists(const DefinitionStore& store, const QString& type);
// Commands Cmd<k>Name / Cmd<k>Valu for k below Count.
std::vector<DeviceCommand> deviceCommands(const DefinitionStore& store, const QString& type);
