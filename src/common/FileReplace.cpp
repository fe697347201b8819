#include "common/FileReplace.h"

#include "common/SideFile.h"
#include "common/UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 CopyBlock = 1 << 20;

// Closes `fd` now: the error number of a failed close (some file systems
// report a failed write only then), else 0.
int closeNow(UniqueFd& fd) {
    if (::close(fd.release()) == 0 || errno == EINTR)
        return 0;
    return errno;
}

// The file as the content's writer sees it: each write goes to the system at
// once and whole, and the first call that fails keeps its error number,
// which no later call hides.
class DescriptorDevice final : public QIODevice {
public:
    explicit DescriptorDevice(int fd)
        : Fd(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int failure() const { return Failure; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        if (Failure != 0)
            return -1;
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::write(Fd, data + done, size_t(length - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Failure = n < 0 ? errno : EIO; // a write that makes no progress
                setErrorString(systemReason(Failure));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int Fd;
    int Failure = 0;
};

FileWriteResult failed(int errorNumber) {
    return {false, systemReason(errorNumber)};
}

// Runs the content's writer on `fd`.
FileWriteResult writeThrough(int fd, const std::function<bool(QIODevice&)>& write) {
    DescriptorDevice device(fd);
    const bool written = write(device);
    if (device.failure() != 0)
        return failed(device.failure());
    return {written, {}};
}

// A device or a pipe gets the content as it stands.
FileWriteResult writeDirectly(const QByteArray& path, const std::function<bool(QIODevice&)>& write) {
    // The open does not wait: a pipe without a reader fails instead of
    // holding the window.
    UniqueFd fd(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return failed(errno);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
        return failed(errno);
    FileWriteResult result = writeThrough(fd.get(), write);
    if (const int closed = closeNow(fd); result.ok && closed != 0)
        result = failed(closed);
    return result;
}

// A file system that cannot make a file durable on request says so; the
// content is written all the same. Any other failure of the flush (a full
// disk noticed only now) fails the write.
bool syncUnsupported(int errorNumber) {
    return errorNumber == EINVAL || errorNumber == ENOTSUP;
}

// Where the content goes: a link that leads to a file is followed, so that
// the link stays.
QString finalTarget(const QString& target) {
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return target;
}

} // namespace

QString systemReason(int errorNumber) {
    return QString::fromStdString(std::generic_category().message(errorNumber));
}

// The side file is filled, made durable and renamed over the target; it
// never outlives a failure.
FileWriteResult replaceFileThrough(const QString& target, const std::function<bool(QIODevice&)>& write) {
    const QString place = finalTarget(target);
    const QByteArray path = QFile::encodeName(place);
    struct stat existing {};
    const bool exists = ::stat(path.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(EISDIR);
    // A whole disk is never a program's file.
    if (exists && S_ISBLK(existing.st_mode))
        return failed(EPERM);
    if (exists && !S_ISREG(existing.st_mode))
        return writeDirectly(path, write);

    SideFile side = makeSideFile(QFileInfo(place).path());
    if (!side.made())
        return failed(side.Error);
    const QByteArray sidePath = QFile::encodeName(side.Path);
    if (exists)
        ::fchmod(side.Fd.get(), existing.st_mode & 07777); // kept where the system lets it
    FileWriteResult result = writeThrough(side.Fd.get(), write);
    if (result.ok && ::fsync(side.Fd.get()) != 0 && !syncUnsupported(errno))
        result = failed(errno);
    if (const int closed = closeNow(side.Fd); result.ok && closed != 0)
        result = failed(closed);
    if (result.ok && ::rename(sidePath.constData(), path.constData()) != 0)
        result = failed(errno);
    if (!result.ok)
        ::unlink(sidePath.constData());
    return result;
}

FileWriteResult replaceFileWithCopyOf(const QString& target, const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {false, in.errorString()};
    bool readFailed = false;
    const FileWriteResult result = replaceFileThrough(target, [&in, &readFailed](QIODevice& out) {
        for (;;) {
            const QByteArray block = in.read(CopyBlock);
            if (block.isEmpty()) {
                readFailed = !in.atEnd() || in.error() != QFileDevice::NoError;
                return !readFailed;
            }
            if (out.write(block) != block.size())
                return false;
        }
    });
    if (readFailed)
        return {false, in.errorString()};
    return result;
}
