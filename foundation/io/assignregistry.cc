//------------------------------------------------------------------------------
//  assignregistry.cc
//
//  Linux forms of the standard assigns. The system assigns come from the
//  platform's special folders:
//    home  the folder that holds the bundled "data" tree (the repository
//          or install root)
//    bin   the executable's folder
//    temp  $TMPDIR or /tmp
//    user  $XDG_DATA_HOME or ~/.local/share ("appdata" is the same folder)
//  "export", the root of the bundled tree, is "root:data", so that
//  export:data/tables/x.xml names <home>/data/data/tables/x.xml. The
//  engine kernel's file server resolves these names into the same folders.
//------------------------------------------------------------------------------
#include "foundation/io/assignregistry.h"

#include <cstring>
#include "foundation/core/coreserver.h"
#include "foundation/io/win360/win360fswrapper.h"

namespace IO
{
// Keeps a table of short names for paths and expands them at the front of URIs. Setup fills it
// with the platform's folders and then the project's names; SetAssign can add or replace entries
// later. Values are stored unexpanded, and ResolveAssignsInString follows them step by step at
// each request, so a changed assign also moves those that build on it. Public methods lock the
// table and call each other while holding the lock, so the critical section must let its owner
// enter again.
ImplementClass(IO::AssignRegistry, 'ASRG', Core::RefCounted);

using Util::String;
using Win360::Win360FSWrapper;

AssignRegistry* AssignRegistry::Singleton = 0;

//------------------------------------------------------------------------------
AssignRegistry::AssignRegistry() : isValid(false), assignTable(128)
{
    // One registry at a time: a second one asserts here. Instance asserts when there is none, so
    // code that can do without assigns asks HasInstance first.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
AssignRegistry::~AssignRegistry()
{
    if (this->IsValid())
    {
        this->Discard();
    }
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
AssignRegistry*
AssignRegistry::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
AssignRegistry::HasInstance()
{
    return 0 != Singleton;
}

//------------------------------------------------------------------------------
bool
AssignRegistry::IsValid() const
{
    return this->isValid;
}

//------------------------------------------------------------------------------
void
AssignRegistry::Setup()
{
    this->critSect.Enter();
    z_assert(!this->IsValid());
    // The flag is set before the table is filled, because SetAssign asserts IsValid.
    this->isValid = true;
    this->SetupSystemAssigns();
    this->SetupProjectAssigns();
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
void
AssignRegistry::Discard()
{
    this->critSect.Enter();
    z_assert(this->IsValid());
    // Custom assigns go as well; a later Setup brings back only the standard ones.
    this->assignTable.Clear();
    this->isValid = false;
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
void
AssignRegistry::SetupSystemAssigns()
{
    const struct { const char* name; String (*get)(); } system[] = {
        { "home", &Win360FSWrapper::GetHomeDirectory },
        { "bin", &Win360FSWrapper::GetBinDirectory },
        { "temp", &Win360FSWrapper::GetTempDirectory },
        { "user", &Win360FSWrapper::GetUserDirectory },
        { "appdata", &Win360FSWrapper::GetUserAppDataDirectory },
        { "programs", &Win360FSWrapper::GetProgramsDirectory },
    };
    for (const auto& a : system)
    {
        String path = a.get();
        // A folder the platform cannot name gives an empty path and gets no assign, since the
        // Assign constructor asserts a non-empty one. HasAssign then returns false for that name.
        if (path.IsValid())
        {
            this->SetAssign(Assign(a.name, path));
        }
    }
}

//------------------------------------------------------------------------------
void
AssignRegistry::SetupProjectAssigns()
{
    // Needs a living CoreServer with a non-empty root directory, as the Assign constructor checks
    // the path.
    String root(Core::CoreServer::Instance()->GetRootDirectory());
    this->SetAssign(Assign("root", root));
    // The order of the rows does not matter, as nothing is resolved here. Most rows build on
    // "export", so setting that one anew redirects them too.
    static const char* project[][2] = {
        { "export", "root:data" },
        { "msh", "export:meshes" },
        { "ani", "export:anims" },
        { "data", "export:data" },
        { "video", "export:video" },
        { "seq", "export:sequences" },
        { "stream", "export:audio" },
        { "shd", "export:shaders" },
        { "tex", "export:textures" },
        { "frame", "export:frame" },
        { "mdl", "export:models" },
        { "audio", "export:audio" },
        { "sui", "export:sui" },
        { "wiidata", "export:wiidata" },
        { "meshes", "export:meshes" },
        { "physics", "export:physics" },
        { "anims", "export:anims" },
        { "textures", "export:textures" },
        { "shaders", "export:shaders" },
        { "renderpath", "export:shaders" },
    };
    for (const auto& a : project)
    {
        this->SetAssign(Assign(a[0], a[1]));
    }
}

//------------------------------------------------------------------------------
void
AssignRegistry::SetAssign(const Assign& assign)
{
    this->critSect.Enter();
    z_assert(this->IsValid());
    z_assert(assign.GetName().IsValid());
    // An existing entry is removed first, so that a name has one value and the latest wins.
    if (this->HasAssign(assign.GetName()))
    {
        this->ClearAssign(assign.GetName());
    }
    this->assignTable.Add(Util::KeyValuePair<String, String>(assign.Key(), assign.Value()));
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
bool
AssignRegistry::HasAssign(const String& assignName) const
{
    z_assert(assignName.IsValid());
    this->critSect.Enter();
    bool result = this->assignTable.Contains(assignName);
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
String
AssignRegistry::GetAssign(const String& assignName) const
{
    z_assert(assignName.IsValid());
    this->critSect.Enter();
    // An unknown name asserts instead of giving an empty path; callers that are not sure ask
    // HasAssign first.
    z_assert(this->HasAssign(assignName));
    // The table's index operator is used through a non-const reference; the entry is only read and
    // copied out under the lock.
    String result = const_cast<Util::HashTable<String, String>&>(this->assignTable)[assignName];
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
void
AssignRegistry::ClearAssign(const String& assignName)
{
    z_assert(assignName.IsValid());
    this->critSect.Enter();
    // Clearing a name that is not set asserts, which is why SetAssign asks HasAssign before it
    // calls this.
    z_assert(this->HasAssign(assignName));
    this->assignTable.Erase(assignName);
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
Util::Array<Assign>
AssignRegistry::GetAllAssigns() const
{
    this->critSect.Enter();
    // The result is a snapshot: later changes to the registry do not show in it, and the caller
    // needs no lock to walk it.
    Util::Array<Util::KeyValuePair<String, String>> content = this->assignTable.Content();
    Util::Array<Assign> result;
    for (int i = 0; i < content.Size(); i++)
    {
        result.Append(Assign(content[i].Key(), content[i].Value()));
    }
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
/**
    Replaces the assigns at the front of the text until none is left. A
    name needs at least two characters, so a drive letter is never an
    assign. Assigns that refer to each other in a circle stop after
    MaxResolveDepth replacements with an error; the text is then returned
    as far as it got.
*/
String
AssignRegistry::ResolveAssignsInString(const String& uriString) const
{
    // Held for the whole expansion, so that no other thread can remove a name between HasAssign
    // and GetAssign or change the table between two rounds.
    this->critSect.Enter();
    String text = uriString;
    int depth = 0;
    // Each round replaces one name. With root set to /opt/x, "msh:a/b" becomes
    // "export:meshes/a/b", then "root:data/meshes/a/b", then "/opt/x/data/meshes/a/b", which has
    // no colon and ends the loop.
    for (;;)
    {
        const char* str = text.AsCString();
        const char* colon = strchr(str, ':');
        if ((0 == colon) || ((colon - str) < 2))
        {
            break;
        }
        String name;
        name.Set(str, (int)(colon - str));
        // A name that is not in the table is no error: it is taken for a scheme, as in "file" or
        // "http", and the text stays as it is.
        if (!this->HasAssign(name))
        {
            break;
        }
        // With "aa" set to "bb:" and "bb" set to "aa:", each round would swap one for the other
        // forever; the count ends this.
        if (++depth > MaxResolveDepth)
        {
            z_warning("IO::AssignRegistry::ResolveAssignsInString(): assigns in '%s' refer to each other, "
                      "resolution stopped!\n", Core::QuotedText(uriString.AsCString()).Get());
            break;
        }
        // Copied now, because str and colon point into text, which is replaced at the end of the
        // round.
        String rest(colon + 1);
        String replace = this->GetAssign(name);
        if (replace.IsValid())
        {
            int len = replace.Length();
            const char* r = replace.AsCString();
            // A replacement that ends in a colon takes the rest directly: "tex:" and "a.png" make
            // "tex:a.png", which the next round can expand. One that ends in ":/" already has its
            // slash.
            bool endsWithColon = (r[len - 1] == ':') || ((len >= 2) && (r[len - 2] == ':') && (r[len - 1] == '/'));
            if (!endsWithColon)
            {
                replace.Append("/");
            }
            replace.Append(rest);
        }
        text = replace;
    }
    text.ConvertBackslashes();
    // cut trailing slashes
    int len = text.Length();
    // An assign used alone leaves a slash behind: "root:" gives "/opt/x/", cut here to "/opt/x".
    // The test for len > 0 comes first, so an empty text is never read at index -1.
    while (len > 0 && text.AsCString()[len - 1] == '/')
    {
        len--;
    }
    if (len < text.Length())
    {
        // Built in a second string, since setting text from its own buffer would read what it is
        // overwriting.
        String cut;
        cut.Set(text.AsCString(), len);
        text = cut;
    }
    this->critSect.Leave();
    return text;
}

//------------------------------------------------------------------------------
URI
AssignRegistry::ResolveAssigns(const URI& uri) const
{
    this->critSect.Enter();
    // The whole URI text is expanded and then parsed anew, so the scheme of the result may differ
    // from that of the argument.
    URI result(this->ResolveAssignsInString(uri.AsString()));
    this->critSect.Leave();
    return result;
}
} // namespace IO
