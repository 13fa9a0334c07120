/*
 * Lets a test run Tcl text against kernel objects and look at the result from both sides, as
 * script text and as C++ fields. Set-up registers the test class with its command table before any
 * object of it is made. Setter commands store script arguments in the object's fields, and getter
 * commands hand fields or fixed values back. Saving fills those same setter commands from the
 * fields, so replaying them restores the saved state.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    A kernel with the Tcl script server at "/sys/servers/script" and a test
    class "ztestobj" whose state is one value of each script argument type,
    saved as one command per value.
*/
#include <string>
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/script/ztclserver.h"
#include "support/kernelfixture.h"

namespace TestSupport
{
class zTestObj : public zRoot
{
public:
    int i = 0;
    float f = 0.0f;
    zString s;
    // Keeps a null string apart from an empty one: s holds "" in both cases, and only this flag
    // tells the getter and SaveCmds to pass null.
    bool hasS = false;
    bool b = false;
    // Borrowed pointer: storing it takes no reference, so the object must outlive its use here.
    zRoot* o = 0;
    // Counts runs of v_setint_i alone, so setting 5 twice leaves i at 5 but calls at 2. It is not
    // saved.
    int calls = 0;

    // The ids must match those of the setters in ztestobj_init, as must the argument type put into
    // each command.
    bool SaveCmds(zPersistServer* ps) override
    {
        zCmd* c = ps->GetCmd(this, zCmdId("SINT"));
        c->In()->SetI(this->i);
        ps->PutCmd(c);
        c = ps->GetCmd(this, zCmdId("SFLT"));
        c->In()->SetF(this->f);
        ps->PutCmd(c);
        c = ps->GetCmd(this, zCmdId("SSTR"));
        c->In()->SetS(this->hasS ? this->s.Get() : 0);
        ps->PutCmd(c);
        c = ps->GetCmd(this, zCmdId("SBOL"));
        c->In()->SetB(this->b);
        ps->PutCmd(c);
        c = ps->GetCmd(this, zCmdId("SOBJ"));
        c->In()->SetO(this->o);
        ps->PutCmd(c);
        return true;
    }
};

inline bool
ztestobj_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zTestObj");
    cl->SetInstanceSize((int)sizeof(zTestObj));
    ks->AddClass("zroot", cl);
    // the tests' object scripts are made of it
    cl->SetDataClass();
    cl->BeginCmds();
    cl->AddCmd("v_setint_i", zCmdId("SINT"), [](void* o, zCmd* c) { ((zTestObj*)o)->i = c->In()->GetI(); ((zTestObj*)o)->calls++; });
    cl->AddCmd("v_setfloat_f", zCmdId("SFLT"), [](void* o, zCmd* c) { ((zTestObj*)o)->f = c->In()->GetF(); });
    cl->AddCmd("v_setstr_s", zCmdId("SSTR"), [](void* o, zCmd* c) {
        const char* s = c->In()->GetS();
        ((zTestObj*)o)->hasS = (0 != s);
        ((zTestObj*)o)->s = s ? s : "";
    });
    cl->AddCmd("v_setbool_b", zCmdId("SBOL"), [](void* o, zCmd* c) { ((zTestObj*)o)->b = c->In()->GetB(); });
    cl->AddCmd("v_setobj_o", zCmdId("SOBJ"), [](void* o, zCmd* c) { ((zTestObj*)o)->o = c->In()->GetO(); });
    cl->AddCmd("i_getint_v", zCmdId("GINT"), [](void* o, zCmd* c) { c->Out()->SetI(((zTestObj*)o)->i); });
    cl->AddCmd("s_getstr_v", zCmdId("GSTR"), [](void* o, zCmd* c) {
        c->Out()->SetS(((zTestObj*)o)->hasS ? ((zTestObj*)o)->s.Get() : 0);
    });
    cl->AddCmd("o_getobj_v", zCmdId("GOBJ"), [](void* o, zCmd* c) { c->Out()->SetO(((zTestObj*)o)->o); });
    // The outputs are set in the order of the prefix "ibf". The float is fixed: with i = 7, b =
    // true and f = 2, the result is 7, true, 0.5.
    cl->AddCmd("ibf_getthree_v", zCmdId("GTHR"), [](void* o, zCmd* c) {
        c->Out()->SetI(((zTestObj*)o)->i);
        c->Out()->SetB(((zTestObj*)o)->b);
        c->Out()->SetF(0.5f);
    });
    // Builds the nested list {1, "two", {true}}, whatever the object's state.
    cl->AddCmd("l_getlist_v", zCmdId("GLST"), [](void*, zCmd* c) {
        zArg* l = new zArg[3];
        l[0].SetI(1);
        l[1].SetS("two");
        zArg* inner = new zArg[1];
        inner[0].SetB(true);
        l[2].SetL(inner, 1);
        c->Out()->SetL(l, 3);
    });
    cl->EndCmds();
    return true;
}

inline zRoot*
ztestobj_create()
{
    return new zTestObj;
}

class ScriptFixture : public KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        this->ks->AddModule("ztestobj", ztestobj_init, ztestobj_create);
        this->tcl = (zTclServer*)this->ks->New("ztclserver", "/sys/servers/script");
        // Tcl() reports a failed script through its return text, so a script error must not end
        // the test run.
        this->tcl->SetFailOnError(false);
    }
    /// runs Tcl text; the result text, or "ERROR: " and the error text
    std::string Tcl(const std::string& text)
    {
        zString result;
        bool ok = this->tcl->Run(text.c_str(), result);
        return (ok ? "" : "ERROR: ") + std::string(result.Get());
    }
    zTestObj* NewObj(const char* path) { return (zTestObj*)this->ks->New("ztestobj", path); }
    zTclServer* tcl = 0;
};
} // namespace TestSupport
