#pragma once

// Builds ZIP archives in memory with libzip, for the download tests and the
// unpacking benchmark: plain files (deflated or stored), folders, symbolic
// links, and names that no honest archiver writes.

#include <QByteArray>
#include <QString>

#include <vector>

#include <zip.h>

class ZipBuilder {
public:
    ZipBuilder& file(const QString& name, const QByteArray& data, bool stored = false) {
        Entries.push_back({name, data, stored ? Kind::Stored : Kind::Deflated});
        return *this;
    }
    ZipBuilder& folder(const QString& name) {
        Entries.push_back({name, {}, Kind::Folder});
        return *this;
    }
    ZipBuilder& symlink(const QString& name, const QByteArray& target) {
        Entries.push_back({name, target, Kind::Symlink});
        return *this;
    }

    // The archive, or an empty array when libzip refused something.
    QByteArray bytes() const {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
        zip_error_fini(&error);
        if (!archive) {
            if (target)
                zip_source_free(target);
            return {};
        }
        zip_source_keep(target);
        bool ok = true;
        for (const Entry& e : Entries) {
            const QByteArray name = e.name.toUtf8();
            if (e.kind == Kind::Folder) {
                ok &= zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0;
                continue;
            }
            zip_source_t* data =
                zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
            const zip_int64_t index =
                data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                zip_source_free(data);
                ok = false;
                continue;
            }
            if (e.kind == Kind::Stored)
                ok &= zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
            if (e.kind == Kind::Symlink)
                ok &= zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                       zip_uint32_t(0120777) << 16) == 0;
        }
        QByteArray out;
        if (ok && zip_close(archive) == 0) {
            zip_stat_t st;
            if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
                out.resize(qsizetype(st.size));
                if (zip_source_read(target, out.data(), st.size) != zip_int64_t(st.size))
                    out.clear();
                zip_source_close(target);
            }
        } else {
            zip_discard(archive);
        }
        zip_source_free(target);
        return out;
    }

private:
    enum class Kind { Deflated, Stored, Folder, Symlink };
    struct Entry {
        QString name;
        QByteArray data;
        Kind kind;
    };
    std::vector<Entry> Entries;
};

// Rewrites the unpacked size that an archive of one entry declares, in its
// local header and in its directory entry alike, so that the entry lies
// about what it holds.
inline QByteArray withDeclaredSize(QByteArray archive, quint32 size) {
    const auto put = [&archive, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            archive[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    if (archive.startsWith("PK\x03\x04"))
        put(22);
    const qsizetype central = archive.indexOf("PK\x01\x02");
    if (central >= 0)
        put(central + 24);
    return archive;
}
