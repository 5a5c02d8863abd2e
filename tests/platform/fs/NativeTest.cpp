#include "platform/fs/Native.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/fs/FileSystem.h"
#include "tests/platform/fs/FsTest.h"

using NativeErrors = FsTest;

TEST_F(NativeErrors, ErrnoMapsToTheRuntimeNumbers) {
    makeFolder("sub");
    struct Case {
        int error;
        const char* path;
        long number;
    } cases[] = {
        {ENOENT, "sub/missing", 53},
        {ENOENT, "nodir/missing", 76},
        {ENOTDIR, "sub", 76},
        {EEXIST, "sub", 58},
        {EACCES, "sub", 70},
        {EPERM, "sub", 70},
        {EROFS, "sub", 70},
        {ENOSPC, "sub", 61},
        {EDQUOT, "sub", 61},
        {ENAMETOOLONG, "sub", 75},
        {EIO, "sub", 57},
    };
    for (const Case& c : cases) EXPECT_EQ(fs::native::errorNumber(c.error, nat(c.path)), c.number) << c.error;
}

// A failed read is never described as a failed write (the runtime's text for 70): it says what could
// not be read, natively, and why where the system tells; a missing name raises as any call does.
TEST_F(NativeErrors, AFailedReadSaysWhatCouldNotBeRead) {
    makeFolder("sub");
    struct Case {
        int error;
        const char* path;
        long number;
        const char* description;  // before the path; null: the runtime's own
    } cases[] = {
        {EACCES, "sub/f", 75, "読み取れません（アクセス権がありません）："},
        {EPERM, "sub/f", 75, "読み取れません（アクセス権がありません）："},
        {ENAMETOOLONG, "sub/f", 75, "読み取れません（パスが長すぎます）："},
        {EIO, "sub/f", 75, "読み取れません（入出力エラーです）："},
        {ENXIO, "sub/f", 75, "読み取れません："},
        {ENOENT, "sub/f", 53, nullptr},
        {ENOENT, "nodir/f", 76, nullptr},
    };
    for (const Case& c : cases) {
        try {
            fs::native::raiseReadErrno(c.error, nat(c.path), win(c.path));
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.error;
            EXPECT_EQ(e.description(), c.description ? QString::fromUtf8(c.description) + nat(c.path)
                                                     : vb::standardDescription(c.number))
                << c.error;
            EXPECT_EQ(e.source(), win(c.path)) << c.error;
        }
    }
}

// Reading what is no file to read, a socket here, is a read failure and says so; even root meets it.
TEST_F(NativeErrors, ReadingASocketSaysItCouldNotBeRead) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(nat("sock"));
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    try {
        fs::readFile(win("sock"));
        ADD_FAILURE() << "read";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_EQ(e.description(), "読み取れません：" + nat("sock"));
    }
    ::close(socket);
}

TEST(DiskFull, WriteToAFullDeviceRaises61) {
    EXPECT_EQ(errorOf([] { fs::appendFile("Z:\\dev\\full", "x"); }), 61);
}
