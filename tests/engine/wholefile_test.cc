#include <gtest/gtest.h>
#include <functional>
#include "engine/anim2/zmemoryanimation.h"
#include "engine/audio3/zxactbanks.h"
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "engine/kernel/zcrc.h"
#include "engine/script/zbinscriptserver.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/util/zstream.h"
#include "engine/util/zxmlfile.h"
#include "foundation/io/wholefile.h"
#include "support/scriptfixture.h"
#include "support/sparsefile.h"

// kept to this file: the test files are compiled in batches
namespace wholefile_test
{
namespace
{
using TestSupport::GiB;
using TestSupport::SparseFile;
using TestSupport::zTestObj;

class WholeFile : public TestSupport::ScriptFixture
{
protected:
    /// the refusal's words for a file of size bytes read as the kind
    static std::string Refusal(int64_t size, const IO::FileKind& kind)
    {
        return "refused: it holds " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kind.maxBytes) + " a " + kind.name + " may hold";
    }
};

const char* const ObjectScriptHead = "# $parser:ztclserver$ $class:ztestobj$\n.setint 7\n";
} // namespace

// A file's size is 64-bit from the platform up: the object script of 4 GiB
// less two bytes once read as size -2 (15 bytes allocated, SIZE_MAX cleared),
// one of 3 GiB asked for 2^64 bytes, and one of 2 GiB and one byte was
// refused only because its size read as negative.
TEST_F(WholeFile, HugeObjectScriptsAreRefusedWithAMessage)
{
    for (int64_t size : { 4 * GiB - 2, 3 * GiB, 2 * GiB + 1 })
    {
        SparseFile(this->Path("huge.n2"), size, ObjectScriptHead);
        zFile* f = this->fs->NewFileObject();
        ASSERT_TRUE(f->Open("tst:huge.n2", "rb"));
        EXPECT_EQ(size, f->GetSize());
        f->Close();
        f->Release();
        EXPECT_EQ(size, this->fs->GetFileSize("tst:huge.n2"));

        // the kernel's load road, a script run and Tcl's own source
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, this->ks->Load("tst:huge.n2")) << size;
        zString result;
        EXPECT_FALSE(this->tcl->RunScript("tst:huge.n2", result)) << size;
        EXPECT_EQ(0, this->tcl->Run("source tst:huge.n2", result) ? 1 : 0) << size;
        std::string out = testing::internal::GetCapturedStdout();
        const std::string why = "'tst:huge.n2' " + Refusal(size, IO::FileKinds::Script);
        size_t at = out.find(why);
        int count = 0;
        for (; at != std::string::npos; at = out.find(why, at + 1))
        {
            count++;
        }
        EXPECT_EQ(3, count) << out;
        EXPECT_EQ(nullptr, this->ks->Lookup("/huge")) << size;
    }
    // the program goes on: a script of its size loads
    this->Write("small.n2", ObjectScriptHead);
    zTestObj* o = (zTestObj*)this->ks->Load("tst:small.n2");
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(7, o->i);
}

// Every reader that takes a file whole refuses one past its kind's bound,
// before it allocates, with a line that names the file and the bound.
TEST_F(WholeFile, EachReaderRefusesAFilePastItsBound)
{
    zBinScriptServer* bin = (zBinScriptServer*)this->ks->New("zbinscriptserver", "/sys/servers/binscript");
    zMemoryAnimation* anim = (zMemoryAnimation*)this->ks->New("zmemoryanimation", "/tst/anim");
    struct Row
    {
        const char* file;
        IO::FileKind kind;
        std::function<bool(const char*)> read;
    };
    const Row table[] = {
        { "script.tcl", IO::FileKinds::Script,
          [&](const char* p) { zString r; return this->tcl->RunScript(p, r); } },
        { "layout.bin", IO::FileKinds::BinaryScript,
          [&](const char* p) { zString r; return bin->RunScript(p, r); } },
        { "mesh.z3d2", IO::FileKinds::Mesh,
          [](const char* p) { zZ3d2Loader l; l.SetFilename(p); return l.Open(); } },
        { "mesh.zvx2", IO::FileKinds::Mesh,
          [](const char* p) { zZvx2Loader l; l.SetFilename(p); return l.Open(); } },
        { "old.z3d", IO::FileKinds::Mesh,
          [&](const char* p) { zMeshBuilder m; return m.Load(this->fs, p); } },
        { "walk.zanim2", IO::FileKinds::Animation, [&](const char* p) { return anim->LoadZanim2(p); } },
        { "walk.zax2", IO::FileKinds::Animation, [&](const char* p) { return anim->LoadZax2(p); } },
        { "bank.xsb", IO::FileKinds::SoundTable,
          [](const char* p) { std::vector<unsigned char> b; return zAudioFiles::ReadFile(p, b, IO::FileKinds::SoundTable); } },
        { "music.wav", IO::FileKinds::Sound,
          [](const char* p) { std::vector<unsigned char> b; return zAudioFiles::ReadFile(p, b, IO::FileKinds::Sound); } },
        { "table.xml", IO::FileKinds::XmlText,
          [](const char* p) { zStream s(p); s.SetFatalErrors(false); return s.Open(zStream::Read); } },
        { "copy.db4", IO::FileKinds::CopiedFile,
          [&](const char* p) { return this->fs->CopyFile(p, "tst:copied.db4"); } },
    };
    for (const Row& row : table)
    {
        const int64_t size = row.kind.maxBytes + 1;
        SparseFile(this->Path(row.file), size);
        const std::string path = std::string("tst:") + row.file;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(row.read(path.c_str())) << row.file;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("'" + path + "' " + Refusal(size, row.kind))) << row.file << ": " << out;
    }
    EXPECT_FALSE(std::filesystem::exists(this->Path("copied.db4")));
    anim->Release();
}

// The bound is the most a file of the kind may hold: at it the file is read
// whole, one byte more and it is refused; a package archive's member or a
// plain path takes the same road.
TEST_F(WholeFile, AFileAtItsBoundIsReadAndOneBytePastIsNot)
{
    const IO::FileKind& kind = IO::FileKinds::Settings;
    SparseFile(this->Path("at.txt"), kind.maxBytes, "head");
    SparseFile(this->Path("past.txt"), kind.maxBytes + 1, "head");
    std::string bytes;
    bool opened = false;
    ASSERT_TRUE(this->fs->ReadWholeFile("tst:at.txt", kind, bytes, &opened));
    EXPECT_TRUE(opened);
    ASSERT_EQ((size_t)kind.maxBytes, bytes.size());
    EXPECT_EQ("head", bytes.substr(0, 4));
    EXPECT_EQ('\0', bytes.back());
    ASSERT_TRUE(IO::ReadWholeFile(this->Path("at.txt").c_str(), kind, bytes));
    EXPECT_EQ((size_t)kind.maxBytes, bytes.size());

    testing::internal::CaptureStdout();
    EXPECT_FALSE(this->fs->ReadWholeFile("tst:past.txt", kind, bytes, &opened));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(IO::ReadWholeFile(this->Path("past.txt").c_str(), kind, bytes));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("'tst:past.txt' " + Refusal(kind.maxBytes + 1, kind))) << out;
    EXPECT_NE(std::string::npos, out.find("'" + this->Path("past.txt") + "' " + Refusal(kind.maxBytes + 1, kind)))
        << out;

    // a missing file says nothing: its reader names it in its own words
    testing::internal::CaptureStdout();
    EXPECT_FALSE(this->fs->ReadWholeFile("tst:missing.txt", kind, bytes, &opened));
    EXPECT_FALSE(opened);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

// Checksums and copies go in blocks or through the reader: a file's size
// decides no allocation of its own, and the checksum of parts is the whole's.
TEST_F(WholeFile, ChecksumsAreTakenInBlocks)
{
    std::string text;
    for (int i = 0; i < 200000; i++)
    {
        text += (char)('a' + i % 26);
    }
    this->Write("abc.txt", "abc");
    this->Write("long.txt", text);
    uint32_t crc = 0;
    ASSERT_TRUE(this->fs->Checksum("tst:abc.txt", crc));
    EXPECT_EQ(0x2C17398Cu, crc);
    ASSERT_TRUE(this->fs->Checksum("tst:long.txt", crc));
    EXPECT_EQ(zCrc().Checksum((const unsigned char*)text.data(), (int)text.size()), crc);
    ASSERT_TRUE(this->fs->CopyFile("tst:long.txt", "tst:copy.txt"));
    EXPECT_EQ(text, this->Read("copy.txt"));
}
} // namespace wholefile_test
