#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>

// "proj:" defaults to "home:", and maps are read from "proj:export/maps/";
// the bundled tree under data/ must be reachable that way too.
TEST(ProjectTree, ExportFolderNamesTheBundledTree)
{
    struct stat a, b;
    ASSERT_EQ(0, stat("export/maps/01_best_behavior_1.xml", &a));
    ASSERT_EQ(0, stat("data/maps/01_best_behavior_1.xml", &b));
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(0, stat("export/data/tables/cargo.xml", &a));
}
