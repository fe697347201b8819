#pragma once

// Project files as large as a project file may be (ProjectFileFormat::
// MaxFileSize), whose bytes are almost all one kind of text: copy names,
// group names or the memo. Each is a small project of three sample devices
// (BenchProjects.h) written out again with its copies, its groups or its
// memo's lines grown, so that no project of that size is ever held in the
// benchmark's memory.
#include "BenchProjects.h"

struct CapShape {
    enum class Kind { Copies, Groups, MemoLines };
    Kind kind = Kind::Copies;
    qint64 count = 1;      // copies, groups or memo lines, all with texts of one length
    qint64 textLength = 0; // characters of each; 0: as long as fills the file to `bytes`
    qint64 bytes = 0;      // 0: the largest file a project may be
};

// Written as `name`.ovp in the benchmarks' scratch folder; `longest` is the
// length of the texts grown. The caller removes the file when done.
BenchProject capProject(const QString& name, const CapShape& shape, qint64* longest = nullptr);
