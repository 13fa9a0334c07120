/*
 * Checks how a URI text is split into parts and built back, how assigns such as "tex:" are
 * resolved, and which stream class a scheme maps to. Splitting resolves assigns first, so a text
 * whose prefix is neither an assign nor a known scheme fails. The tests reach the assign and
 * scheme registries through their Instance() singletons and change them in place. A test therefore
 * sets the assigns it depends on before it resolves anything.
 */
#include "io_fixture.h"
#include "foundation/io/assignregistry.h"
#include "foundation/io/memorystream.h"
#include "foundation/io/schemeregistry.h"
#include "foundation/io/uri.h"
#include "foundation/io/filestream.h"
#include "foundation/io/zipfs/zipfilestream.h"
#include "foundation/io/win360/win360fswrapper.h"
#include "platform/file/file.h"

using namespace IO;
using Util::String;
using IoTest::IoServerTest;

namespace
{
// One row of the split table: the input, the parts expected from it, and the text that AsString
// builds from those parts.
struct SplitCase
{
    const char* text;
    const char* scheme;
    const char* user;
    const char* host;
    const char* port;
    const char* path;
    const char* fragment;
    const char* query;
    const char* asString;
};
} // namespace

class UriTest : public IoServerTest
{
};

TEST_F(UriTest, SplitAndBuildTable)
{
    const SplitCase cases[] = {
        { "C:/data/x.xml", "file", "", "", "", "C:/data/x.xml", "", "", "file:///C:/data/x.xml" },
        { "c:\\data\\x.xml", "file", "", "", "", "c:/data/x.xml", "", "", "file:///c:/data/x.xml" },
        { "data/x.xml", "file", "", "", "", "data/x.xml", "", "", "file:data/x.xml" },
        { "file:///C:/x", "file", "", "", "", "C:/x", "", "", "file:///C:/x" },
        { "file://server/share/x", "file", "", "server", "", "share/x", "", "", "file://server/share/x" },
        { "zip://pc:81/a/b#top?k=1&m=2", "zip", "", "pc", "81", "a/b", "top", "k=1&m=2", "zip://pc:81/a/b#top?k=1&m=2" },
        { "zip://pc", "zip", "", "pc", "", "", "", "", "zip://pc" },
        // absolute POSIX paths keep their slash, with or without a scheme
        { "/home/x", "file", "", "", "", "/home/x", "", "", "file:///home/x" },
        { "file:///home/x/", "file", "", "", "", "/home/x", "", "", "file:///home/x" },
        { "file:data/x.xml", "file", "", "", "", "data/x.xml", "", "", "file:data/x.xml" },
        { "zip:///g/export?file=export/a.xml", "zip", "", "", "", "/g/export", "", "file=export/a.xml",
          "zip:///g/export?file=export/a.xml" },
        { "http://me@web:8080/index.html", "http", "me", "web", "8080", "index.html", "", "",
          "http://me@web:8080/index.html" },
        { "a%20b c/ü.txt", "file", "", "", "", "a%20b c/ü.txt", "", "", "file:a%20b c/ü.txt" },
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        URI uri;
        // A failed assertion here ends the whole test, so the rows after it do not run; the EXPECT
        // lines below let the loop go on.
        ASSERT_TRUE(uri.Split(c.text));
        EXPECT_EQ(c.scheme, uri.Scheme());
        EXPECT_EQ(c.user, uri.UserInfo());
        EXPECT_EQ(c.host, uri.Host());
        EXPECT_EQ(c.port, uri.Port());
        EXPECT_EQ(c.path, uri.LocalPath());
        EXPECT_EQ(c.fragment, uri.Fragment());
        EXPECT_EQ(c.query, uri.Query());
        EXPECT_EQ(c.asString, uri.AsString());
        // the built text splits back to the same parts
        EXPECT_TRUE(URI(uri.AsString()) == uri);
    }
    EXPECT_EQ("C:/x", URI("file:///C:/x").GetHostAndLocalPath());
    // With a host the result has the "//host/path" form; without one it is just the local path.
    EXPECT_EQ("//server/share/x", URI("file://server/share/x").GetHostAndLocalPath());
    EXPECT_EQ("/home/x", URI("file:///home/x").GetHostAndLocalPath());
}

TEST_F(UriTest, InvalidTextsFailToSplit)
{
    // In turn: a prefix that is neither assign nor scheme, http without its "//" (twice), a colon
    // inside the user info, and a query placed before the fragment.
    for (const char* text : { "proj:x", "http:/x", "http:x", "http://a:1@b/x", "zip://h/a?x#y" })
    {
        URI uri;
        EXPECT_FALSE(uri.Split(text)) << text;
        // A failed Split still leaves the URI non-empty, so IsEmpty cannot tell whether the split
        // worked.
        EXPECT_FALSE(uri.IsEmpty()) << text;
    }
}

TEST_F(UriTest, QueryAndPathComponents)
{
    URI uri("zip://h/p?k=1&m=2");
    Util::Dictionary<String, String> q = uri.ParseQuery();
    ASSERT_EQ(2, q.Size());
    EXPECT_EQ("1", q["k"]);
    EXPECT_EQ("2", q["m"]);

    // Only "a=1" survives: the empty piece, "b=" without a value, "=c" without a key and "d=e=f"
    // with two equal signs are all dropped.
    uri.SetQuery("a=1&&b=&=c&d=e=f");
    q = uri.ParseQuery();
    ASSERT_EQ(1, q.Size());
    EXPECT_EQ("1", q["a"]);
    EXPECT_FALSE(q.Contains("A"));

    URI built;
    EXPECT_TRUE(built.IsEmpty());
    built.SetLocalPath("export");
    // AppendLocalPath puts the slash between the two parts itself.
    built.AppendLocalPath("textures");
    EXPECT_EQ("export/textures", built.LocalPath());
    EXPECT_FALSE(built.IsEmpty());
    built.SetFragment("f");
    built.SetQuery("q=1");
    EXPECT_EQ("export/textures#f?q=1", built.GetTail());
    built.Clear();
    EXPECT_TRUE(built.IsEmpty());
}

TEST_F(UriTest, LogTextLeavesThePasswordOut)
{
    URI uri("zip:///g/secret?file=secret/a.txt&pwd=letmein");
    EXPECT_EQ("zip:///g/secret?file=secret/a.txt&pwd=letmein", uri.AsString());
    // The separator goes together with the password, so no "&" is left dangling at the end.
    EXPECT_EQ("zip:///g/secret?file=secret/a.txt", uri.AsLogString());
}

//------------------------------------------------------------------------------
class AssignTest : public IoServerTest
{
protected:
    // Gives the resolved text as it is, before any splitting into URI parts, so that tests can
    // compare it literally.
    String Resolve(const char* text) { return AssignRegistry::Instance()->ResolveAssignsInString(text); }
};

TEST_F(AssignTest, LinuxHomeAndExportResolveIntoTheBundledTree)
{
    AssignRegistry* reg = AssignRegistry::Instance();
    String home(Platform::GetHomeDirectory().c_str());
    String homeUri("file://");
    // The home directory starts with a slash, so the result has three slashes and an empty host.
    homeUri.Append(home);
    EXPECT_EQ(homeUri, reg->GetAssign("home"));
    EXPECT_EQ("home:", reg->GetAssign("root"));
    // Assigns are stored unresolved. "export:" leads to "root:data", root leads to "home:", and
    // home to the file URI, which ends as homeUri + "/data".
    EXPECT_EQ("root:data", reg->GetAssign("export"));

    // a "home:" text becomes an absolute local path that survives a rebuild
    URI uri("tex:units/tank.dds");
    EXPECT_EQ("file", uri.Scheme());
    EXPECT_EQ(home + "/data/textures/units/tank.dds", uri.LocalPath());
    EXPECT_TRUE(URI(uri.AsString()) == uri);
    EXPECT_EQ(homeUri + "/data", Resolve("export:"));

    EXPECT_TRUE(reg->HasAssign("bin"));
    EXPECT_TRUE(reg->HasAssign("temp"));
    EXPECT_TRUE(reg->HasAssign("user"));
}

TEST_F(AssignTest, ResolutionTable)
{
    AssignRegistry* reg = AssignRegistry::Instance();
    // The other assigns reach home by name at the time they are resolved, so replacing this one
    // moves "tex:" and "export:" along and makes the expected texts the same on every machine.
    reg->SetAssign(Assign("home", "file:///C:/Games/Tactics"));
    // A single letter before the colon is taken for a drive and left alone, even in "c:data". An
    // unknown prefix also comes back unchanged instead of failing. Backslashes are turned and
    // trailing slashes cut even where no assign applies.
    struct { const char* text; const char* resolved; } cases[] = {
        { "tex:units/tank.dds", "file:///C:/Games/Tactics/data/textures/units/tank.dds" },
        { "export:", "file:///C:/Games/Tactics/data" },
        { "C:/x", "C:/x" },
        { "c:data", "c:data" },
        { "C:\\x\\y\\\\", "C:/x/y" },
        { "file:///C:/x/", "file:///C:/x" },
        { "nosuch:x", "nosuch:x" },
        { "x", "x" },
        { "zip://pc:81/a", "zip://pc:81/a" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.resolved, Resolve(c.text)) << c.text;
    }
    // a home that ends with a slash gives a double slash, which the file system accepts
    reg->SetAssign(Assign("home", "file:///C:/Games/Tactics/"));
    EXPECT_EQ("file:///C:/Games/Tactics//data/textures/units/tank.dds", Resolve("tex:units/tank.dds"));
}

TEST_F(AssignTest, SetReplacesAndClearRemoves)
{
    AssignRegistry* reg = AssignRegistry::Instance();
    reg->SetAssign(Assign("proj", "file:///p"));
    reg->SetAssign(Assign("proj", "file:///q"));
    EXPECT_EQ("file:///q", reg->GetAssign("proj"));
    int count = 0;
    Util::Array<Assign> all = reg->GetAllAssigns();
    for (int i = 0; i < all.Size(); i++)
    {
        count += (all[i].GetName() == "proj") ? 1 : 0;
    }
    // Setting a name again must overwrite its entry; a second entry would make this 2.
    EXPECT_EQ(1, count);
    EXPECT_EQ("file:///q/x", Resolve("proj:x"));
    // The assign turns the text into a file URI before the scheme is looked at. Once the assign is
    // cleared, the same text fails to split below.
    EXPECT_TRUE(URI("proj:x").IsValid());
    reg->ClearAssign("proj");
    EXPECT_FALSE(reg->HasAssign("proj"));
    URI uri;
    EXPECT_FALSE(uri.Split("proj:x"));
    EXPECT_FALSE(reg->HasAssign("Home"));
}

TEST_F(AssignTest, CyclicAssignsStopWithAnError)
{
    AssignRegistry* reg = AssignRegistry::Instance();
    // loopa leads to loopb and back again, so resolving has to give up by itself; "self" is the
    // shortest such loop.
    reg->SetAssign(Assign("loopa", "loopb:x"));
    reg->SetAssign(Assign("loopb", "loopa:y"));
    reg->SetAssign(Assign("self", "self:"));
    testing::internal::CaptureStderr();
    String a = Resolve("loopa:z");
    String s = Resolve("self:");
    std::string err = testing::internal::GetCapturedStderr();
    // Only the first letter is checked, because the name left in front depends on the step at
    // which resolving stops; loopa and loopb both start with 'l'.
    EXPECT_TRUE(a.AsCString()[0] == 'l') << a.AsCString();
    EXPECT_EQ("self:", s);
    EXPECT_NE(std::string::npos, err.find("refer to each other")) << err;
    // splitting such a text ends as well
    URI uri;
    uri.Split("loopa:z");
}

TEST_F(AssignTest, SchemeRegistry)
{
    SchemeRegistry* reg = SchemeRegistry::Instance();
    Util::Array<String> schemes = reg->GetRegisteredUriSchemes();
    ASSERT_GE(schemes.Size(), 2);
    for (int i = 1; i < schemes.Size(); i++)
    {
        // The strict comparison demands ascending order and rules out duplicates at once.
        EXPECT_TRUE(schemes[i - 1] < schemes[i]);
    }
    EXPECT_TRUE(reg->IsUriSchemeRegistered("file"));
    EXPECT_TRUE(reg->IsUriSchemeRegistered("zip"));
    EXPECT_FALSE(reg->IsUriSchemeRegistered("FILE"));
    // RTTI objects are compared by address, as identity is what tells classes apart here.
    EXPECT_TRUE(&reg->GetStreamClassByUriScheme("file") == &FileStream::RTTI);

    // the last registration wins
    reg->RegisterUriScheme("file", MemoryStream::RTTI);
    EXPECT_TRUE(&reg->GetStreamClassByUriScheme("file") == &MemoryStream::RTTI);
    // "/x" has no scheme and counts as "file", so it gets whichever class is registered for that
    // scheme.
    EXPECT_TRUE(IoServer::Instance()->CreateStream(URI("/x"))->IsA(MemoryStream::RTTI));
    // The registry is changed in place, so "file" is put back here and "zip" at the end; otherwise
    // it would be left with memory streams for files and no zip scheme.
    reg->RegisterUriScheme("file", FileStream::RTTI);
    reg->UnregisterUriScheme("zip");
    EXPECT_FALSE(reg->IsUriSchemeRegistered("zip"));
    reg->RegisterUriScheme("zip", ZipFileStream::RTTI);
}

TEST_F(AssignTest, DeviceNames)
{
    using Win360::Win360FSWrapper;
    // A device name is exactly one letter of either case; longer names, digits and the empty text
    // are refused.
    EXPECT_TRUE(Win360FSWrapper::IsDeviceName("C"));
    EXPECT_TRUE(Win360FSWrapper::IsDeviceName("z"));
    EXPECT_FALSE(Win360FSWrapper::IsDeviceName("CC"));
    EXPECT_FALSE(Win360FSWrapper::IsDeviceName("1"));
    EXPECT_FALSE(Win360FSWrapper::IsDeviceName(""));
}
