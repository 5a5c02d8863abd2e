#include "platform/fs/Native.h"

#include <cerrno>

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
        {EIO, "sub", 75},
    };
    for (const Case& c : cases) EXPECT_EQ(fs::native::errorNumber(c.error, nat(c.path)), c.number) << c.error;
}

TEST(DiskFull, WriteToAFullDeviceRaises61) {
    EXPECT_EQ(errorOf([] { fs::appendFile("Z:\\dev\\full", "x"); }), 61);
}
