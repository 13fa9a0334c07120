//------------------------------------------------------------------------------
//  zclasspackage.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zclasspackage.h"
#include <cstring>

namespace
{
// The position in this list decides when a class reaches the kernel, so a new class goes somewhere
// behind its superclass. Names are compared with strcmp and must match the name given to
// zImplementClass exactly, case included.
const char* const ClassOrder[] = {
    "zroot", "zremoteserver", "ztimeserver", "zpersistserver", "zfileserver2", "zfilenode",
    "zscriptserver", "zenv", "zbinscriptserver", "ztclserver", "zzpkfileserver", "zvariableserver",
    "zinputserver", "zresourceserver", "zresource", "zresourceloader", "zmeshcopyresourceloader",
    "zmesh2", "ztexture2", "zshader2", "zfont2", "zgfxserver2", "zsceneserver", "zscenenode",
    "ztransformnode", "zlodnode", "zabstractshadernode", "zmaterialnode", "zlightnode",
    "zshapenode", "zanimator", "zshaderanimator", "zvectoranimator", "ztransformanimator",
    "zuvanimator", "ztransformcurveanimator", "zintanimator", "zfloatanimator", "zskinanimator",
    "zcharacter3skinanimator", "zskinshapenode", "zcharacter3skinshapenode", "zanimationserver",
    "zanimation", "zmemoryanimation", "zconserver", "zcaptureserver", "zmayatoolkitserver",
    "zaudioserver3", "zsoundresource", "zsound3", "zswingshapenode", "zmultilayerednode",
    "zcharacter3node", "zparticleserver2", "zparticleshapenode2", "zparticleskinshapenode2",
    "zvideoserver", "zshadownode", "zshadowskinshapenode", "zshadowserver2", "zshadowcaster2",
    "zstaticshadowcaster2", "zskinnedshadowcaster2", "zguiwidget", "zguiformlayout",
    "zguislider2", "zguibutton", "zguilabel", "zguitextlabel", "zguitextbutton", "zguitextentry",
    "zguicheckbutton", "zguicheckbuttongroup", "zguicheckbuttongroup2", "zguitextview",
    "zguicmdentry", "zguitextureview", "zguiwindow", "zguiclientwindow", "zguiconsolewindow",
    "zguidockwindow", "zguitexbrowserwindow", "zguiwatcherwindow", "zguisysteminfowindow",
    "zguitooltip", "zguidirlister", "zguihardpointslister", "zguicategorybrowser",
    "zguihorislidergroup", "zguicolorslidergroup", "zguifiledialog", "zguiskin",
    "zguitabbedlayout", "zguimessagebox", "zguiserver", "zguigraphicsbrowserwindow",
    "zguihardpointsbrowserwindow", "zguidragbox", "zguiadjustdisplaywindow",
    "zguibubblelistwindow", "zguitextwindow", "zguiscenecontrolwindow",
    "zguicharactercontrolwindow", "zguicoloradjust", "zguicolorlabel", "zguicoloradjustwindow",
    "zguicolorpicker", "zguimousecursor", "zdi8server", "zd3d9server", "zd3d9mesh",
    "zd3d9texture", "zd3d9shader", "zd3d9font", "zfogserver", "zdshowserver",
    "zxactsoundserver3", "zxactsound3", "zxactwavesound3",
};
// Derived from the list, so Modules grows along with each name added above.
const int NumClasses = sizeof(ClassOrder) / sizeof(ClassOrder[0]);

// Filled by static initialisers before main: a plain array, no allocation.
zClassModule Modules[NumClasses];
// This constant initial value is in place before any dynamic initialiser runs, so registrations
// from other source files may come in any order without finding the counter unset.
int NumModules = 0;

int
OrderIndex(const char* name)
{
    // A linear search is enough here: it runs once for each registration, inside the assertion.
    for (int i = 0; i < NumClasses; i++)
    {
        if (0 == strcmp(ClassOrder[i], name))
        {
            return i;
        }
    }
    return -1;
}
} // namespace

//------------------------------------------------------------------------------
bool
zRegisterClassModule(const char* name, zClassInitFunction initFunc, zClassCreatorFunction creatorFunc)
{
    z_assert(name && initFunc && creatorFunc);
    // A class that is missing from the order would never be reached by the loop in zClassPackage,
    // so it is stopped at registration.
    z_assert2(OrderIndex(name) >= 0, "class is missing from the class package order");
    z_assert2(0 == zFindClassModule(name), "class registered twice");
    // Holds as long as the two checks above do: each registered name is in ClassOrder and none
    // comes twice, so there cannot be more modules than names.
    z_assert(NumModules < NumClasses);
    // Only the pointer is stored, so the name must live as long as the program; zImplementClass is
    // meant to be given a string literal.
    Modules[NumModules].name = name;
    Modules[NumModules].initFunction = initFunc;
    Modules[NumModules].creatorFunction = creatorFunc;
    NumModules++;
    return true;
}

//------------------------------------------------------------------------------
const zClassModule*
zFindClassModule(const char* name)
{
    // Stops at NumModules because the entries behind it still have null names, which strcmp must
    // not be given.
    for (int i = 0; i < NumModules; i++)
    {
        if (0 == strcmp(Modules[i].name, name))
        {
            // The array never moves, so the pointer stays good after further registrations.
            return &Modules[i];
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
zClassPackage()
{
    zKernelServer* ks = zKernelServer::Instance();
    // Walks the fixed order, not Modules, whose order depends on which static initialiser ran
    // first. If "zscenenode" registered before "zroot", "zroot" is still handed over first. The
    // kernel server must exist before this is called.
    for (int i = 0; i < NumClasses; i++)
    {
        const zClassModule* m = zFindClassModule(ClassOrder[i]);
        // Null means that the class is not linked into this program; it is skipped without a
        // message.
        if (m)
        {
            ks->AddModule(m->name, m->initFunction, m->creatorFunction);
        }
    }
}

//------------------------------------------------------------------------------
const char* const*
zClassPackageOrder(int* count)
{
    *count = NumClasses;
    // The array has no null at its end, so callers must stop at the count.
    return ClassOrder;
}
