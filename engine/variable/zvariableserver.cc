//------------------------------------------------------------------------------
//  zvariableserver.cc
//------------------------------------------------------------------------------
#include "engine/variable/zvariableserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include <cctype>
#include <cstring>

// Keeps a registry that ties variable names and four-character codes to integer handles, and a
// context of global values stored under those handles. A handle is the index of its registry
// entry, so entries must not be reordered or removed while handles are in use. The Find methods
// just search, while GetVariableHandleByName and GetHandleByFourCC append a missing entry. Script
// commands check their input and report through cmd->Fail, whereas the direct methods assert or
// raise an error. One instance may exist at a time, tracked by Singleton from constructor to
// destructor.
zVariableServer* zVariableServer::Singleton = 0;

namespace
{
zVariableServer*
Self(void* o)
{
    return (zVariableServer*)o;
}

// The commands refuse what scripts may get wrong (unknown names, a name
// or code used otherwise, a value of another type) instead of asserting.
void
n_declarevariable(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const char* code = cmd->In()->GetS();
    uint32_t fourcc = zVariableServer::CodeFromText(code ? code : "");
    if ((0 == name) || (0 == fourcc))
    {
        cmd->Fail("a name and a four-character code are needed");
        return;
    }
    zVariable::Handle byName = Self(o)->FindHandleByName(name);
    zVariable::Handle byCode = Self(o)->FindHandleByFourCC(fourcc);
    // A new pair or an exact repeat passes. With both name and code at handle 3 nothing changes;
    // with the name at 3 and the code unused (-1) or at 5 the pair conflicts, and the command
    // fails here because DeclareVariable would raise an error.
    bool bothNew = (zVariable::InvalidHandle == byName) && (zVariable::InvalidHandle == byCode);
    if (!bothNew && (byName != byCode))
    {
        cmd->Fail("the name or the code is already used otherwise");
        return;
    }
    Self(o)->DeclareVariable(name, fourcc);
}

void
n_getnumvariables(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(Self(o)->GetNumVariables());
}

void
n_getvariableat(void* o, zCmd* cmd)
{
    int index = cmd->In()->GetI();
    // Valid indices run from 0 to the count minus one; they are the same numbers as the handles.
    if ((index < 0) || (index >= Self(o)->GetNumVariables()))
    {
        cmd->Fail("index out of range");
        return;
    }
    uint32_t code = 0;
    const char* name = Self(o)->GetVariableAt(index, code);
    char buf[5];
    cmd->Out()->SetS(name);
    cmd->Out()->SetS(zVariableServer::CodeToText(code, buf, sizeof(buf)));
}

// the global variable of the name argument, or null after failing the command
const zVariable*
GlobalArg(void* o, zCmd* cmd, zVariable::Type type, zVariable::Type alt = zVariable::Void)
{
    const char* name = cmd->In()->GetS();
    // A null name becomes an empty one because FindHandleByName asserts a non-null pointer. The
    // search does not register the name, so asking for an unknown variable leaves the registry as
    // it was.
    zVariable::Handle h = Self(o)->FindHandleByName(name ? name : "");
    const zVariable* var = (zVariable::InvalidHandle == h) ? 0 : Self(o)->GetGlobalVariableContext().GetVariable(h);
    if (0 == var)
    {
        cmd->Fail("no such global variable");
        return 0;
    }
    // With alt left at Void exactly one type passes, since Copy asserts against storing a Void
    // variable in the context.
    if ((var->GetType() != type) && (var->GetType() != alt))
    {
        cmd->Fail("the variable has another type");
        return 0;
    }
    return var;
}

// the handle of the name argument for a set; fails the command when a
// global variable of that name has another type
zVariable::Handle
SetArg(void* o, zCmd* cmd, zVariable::Type type, zVariable::Type alt = zVariable::Void)
{
    const char* name = cmd->In()->GetS();
    // Unlike GlobalArg, this registers an unknown name, so a script can create a global by setting
    // it.
    zVariable::Handle h = Self(o)->GetVariableHandleByName(name ? name : "");
    const zVariable* var = Self(o)->GetGlobalVariableContext().GetVariable(h);
    // A handle without a value yet takes any type; an existing value must match, because the typed
    // setters assert on a mismatch.
    if (var && (var->GetType() != type) && (var->GetType() != alt))
    {
        cmd->Fail("the variable has another type");
        return zVariable::InvalidHandle;
    }
    return h;
}

void
n_getfloatvariable(void* o, zCmd* cmd)
{
    if (const zVariable* var = GlobalArg(o, cmd, zVariable::Float))
    {
        cmd->Out()->SetF(var->GetFloat());
    }
}

void
n_getintvariable(void* o, zCmd* cmd)
{
    if (const zVariable* var = GlobalArg(o, cmd, zVariable::Int))
    {
        cmd->Out()->SetI(var->GetInt());
    }
}

void
n_getvectorvariable(void* o, zCmd* cmd)
{
    // Both four-float types are accepted, which is why the value area is read instead of
    // GetVector4, whose assert admits only Vector4.
    if (const zVariable* var = GlobalArg(o, cmd, zVariable::Vector4, zVariable::Float4))
    {
        const float* v = var->GetValueArea();
        for (int i = 0; i < 4; i++)
        {
            cmd->Out()->SetF(v[i]);
        }
    }
}

void
n_getstringvariable(void* o, zCmd* cmd)
{
    if (const zVariable* var = GlobalArg(o, cmd, zVariable::String))
    {
        cmd->Out()->SetS(var->GetString());
    }
}

void
n_setfloatvariable(void* o, zCmd* cmd)
{
    // SetArg must run before the value is read, since it takes the name, the first argument. The
    // value is read even if SetArg failed, and is then dropped.
    zVariable::Handle h = SetArg(o, cmd, zVariable::Float);
    float v = cmd->In()->GetF();
    if (zVariable::InvalidHandle != h)
    {
        Self(o)->SetFloatVariable(h, v);
    }
}

void
n_setintvariable(void* o, zCmd* cmd)
{
    zVariable::Handle h = SetArg(o, cmd, zVariable::Int);
    int v = cmd->In()->GetI();
    if (zVariable::InvalidHandle != h)
    {
        Self(o)->SetIntVariable(h, v);
    }
}

void
n_setvectorvariable(void* o, zCmd* cmd)
{
    // Only Vector4 is accepted, the type SetVectorVariable creates and SetVector4 asserts.
    zVariable::Handle h = SetArg(o, cmd, zVariable::Vector4);
    float v[4];
    for (int i = 0; i < 4; i++)
    {
        v[i] = cmd->In()->GetF();
    }
    if (zVariable::InvalidHandle != h)
    {
        Self(o)->SetVectorVariable(h, v);
    }
}

void
n_setstringvariable(void* o, zCmd* cmd)
{
    zVariable::Handle h = SetArg(o, cmd, zVariable::String);
    const char* val = cmd->In()->GetS();
    if (zVariable::InvalidHandle != h)
    {
        // Null text is stored as an empty string, as zVariable asserts non-null text.
        Self(o)->SetStringVariable(h, val ? val : "");
    }
}

void
zvariableserver_cmds(zClass* cl)
{
    cl->SetSingleInstance(&zVariableServer::HasInstance);
    cl->BeginCmds();
    // In a prototype the letters before the name list the results and those after it the
    // arguments: ffff_getvectorvariable_s returns four floats and takes one string, and v means
    // none. They must match what the handler reads and writes.
    cl->AddCmd("v_declarevariable_ss", zCmdId("DCLV"), n_declarevariable);
    cl->AddCmd("i_getnumvariables_v", zCmdId("GNMV"), n_getnumvariables);
    cl->AddCmd("ss_getvariableat_i", zCmdId("GVAT"), n_getvariableat);
    cl->AddCmd("f_getfloatvariable_s", zCmdId("GFLV"), n_getfloatvariable);
    cl->AddCmd("i_getintvariable_s", zCmdId("GINV"), n_getintvariable);
    cl->AddCmd("ffff_getvectorvariable_s", zCmdId("GVCV"), n_getvectorvariable);
    cl->AddCmd("s_getstringvariable_s", zCmdId("GSTV"), n_getstringvariable);
    cl->AddCmd("v_setfloatvariable_sf", zCmdId("SFLV"), n_setfloatvariable);
    cl->AddCmd("v_setintvariable_si", zCmdId("SINV"), n_setintvariable);
    cl->AddCmd("v_setvectorvariable_sffff", zCmdId("SVCV"), n_setvectorvariable);
    cl->AddCmd("v_setstringvariable_ss", zCmdId("SSTV"), n_setstringvariable);
    cl->EndCmds();
}
} // namespace

zImplementClass("zvariableserver", zVariableServer, "zroot", zvariableserver_cmds)

//------------------------------------------------------------------------------
zVariableServer::zVariableServer() :
    registry(64, 64),
    globalVariableContext(4, 4)
{
    // A second server would take over the pointer while the first still lives, so construction
    // asserts there is none.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
zVariableServer::~zVariableServer()
{
    z_assert(Singleton);
    Singleton = 0;
    this->globalVariableContext.Clear();
    this->registry.Clear();
}

//------------------------------------------------------------------------------
zVariableServer*
zVariableServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
uint32_t
zVariableServer::CodeFromText(const char* str)
{
    // Short texts are padded with blanks, and a character that is not an ASCII letter or digit
    // becomes a blank in its place; anything past the fourth is ignored.
    unsigned char c[4] = { ' ', ' ', ' ', ' ' };
    for (int i = 0; (i < 4) && str[i]; i++)
    {
        unsigned char ch = (unsigned char)str[i];
        // The range test keeps out bytes from 0x80 up, where the answer of isalnum depends on the
        // locale.
        if ((ch < 0x80) && isalnum(ch))
        {
            c[i] = ch;
        }
    }
    // The first character lands in the lowest byte: "A1" gives the bytes 0x41, 0x31, 0x20, 0x20,
    // hence 0x20203141. CodeToText unpacks in the same order and keeps the padding blanks.
    return (uint32_t)c[0] | ((uint32_t)c[1] << 8) | ((uint32_t)c[2] << 16) | ((uint32_t)c[3] << 24);
}

//------------------------------------------------------------------------------
const char*
zVariableServer::CodeToText(uint32_t code, char* buf, int bufSize)
{
    z_assert(bufSize >= 5);
    buf[0] = (char)(code & 0xff);
    buf[1] = (char)((code >> 8) & 0xff);
    buf[2] = (char)((code >> 16) & 0xff);
    buf[3] = (char)((code >> 24) & 0xff);
    buf[4] = 0;
    return buf;
}

//------------------------------------------------------------------------------
zVariable::Handle
zVariableServer::DeclareVariable(const char* varName, uint32_t varFourCC)
{
    z_assert(varName);
    z_assert(0 != varFourCC);
    zVariable::Handle byName = this->FindHandleByName(varName);
    zVariable::Handle byCode = this->FindHandleByFourCC(varFourCC);
    if ((zVariable::InvalidHandle == byName) && (zVariable::InvalidHandle == byCode))
    {
        Entry e;
        e.name = varName;
        e.fourcc = varFourCC;
        this->registry.Append(e);
        return this->registry.Size() - 1;
    }
    // Equal handles mean the pair is known, so a repeat returns the existing handle. A name
    // registered earlier by GetVariableHandleByName alone does not pass with a new code: the code
    // gives -1, which differs from the name's handle, and the error below is raised. Declare a
    // pair before using the creating lookups on its name or code.
    if (byName == byCode)
    {
        return byName;
    }
    char buf[5];
    z_error("Inconsistent variable declaration: '%s'/'%s'!\nEither the name or the fourcc code is already used",
            Core::QuotedText(varName).Get(), Core::QuotedText(CodeToText(varFourCC, buf, sizeof(buf))).Get());
}

//------------------------------------------------------------------------------
zVariable::Handle
zVariableServer::FindHandleByName(const char* name) const
{
    z_assert(name);
    for (int i = 0; i < this->registry.Size(); i++)
    {
        const zString& n = this->registry[i].name;
        // Entries created from a code alone carry no name and are skipped; the comparison is
        // case-sensitive.
        if (n.IsValid() && (0 == strcmp(n.Get(), name)))
        {
            return i;
        }
    }
    return zVariable::InvalidHandle;
}

//------------------------------------------------------------------------------
zVariable::Handle
zVariableServer::FindHandleByFourCC(uint32_t fourcc) const
{
    // Zero is not accepted as a code, here or in DeclareVariable.
    z_assert(0 != fourcc);
    for (int i = 0; i < this->registry.Size(); i++)
    {
        if (this->registry[i].fourcc == fourcc)
        {
            return i;
        }
    }
    return zVariable::InvalidHandle;
}

//------------------------------------------------------------------------------
zVariable::Handle
zVariableServer::GetVariableHandleByName(const char* name)
{
    zVariable::Handle h = this->FindHandleByName(name);
    if (zVariable::InvalidHandle == h)
    {
        Entry e;
        e.name = name;
        this->registry.Append(e);
        h = this->registry.Size() - 1;
    }
    return h;
}

//------------------------------------------------------------------------------
zVariable::Handle
zVariableServer::GetHandleByFourCC(uint32_t fourcc)
{
    zVariable::Handle h = this->FindHandleByFourCC(fourcc);
    if (zVariable::InvalidHandle == h)
    {
        // Registers the code without a name; GetVariableName then gives null for this handle.
        Entry e;
        e.fourcc = fourcc;
        this->registry.Append(e);
        h = this->registry.Size() - 1;
    }
    return h;
}

//------------------------------------------------------------------------------
const char*
zVariableServer::GetVariableName(zVariable::Handle h) const
{
    z_assert(zVariable::InvalidHandle != h);
    const zString& n = this->registry[h].name;
    return n.IsEmpty() ? 0 : n.Get();
}

//------------------------------------------------------------------------------
uint32_t
zVariableServer::GetVariableFourCC(zVariable::Handle h) const
{
    z_assert(zVariable::InvalidHandle != h);
    return this->registry[h].fourcc;
}

//------------------------------------------------------------------------------
const char*
zVariableServer::GetVariableAt(int index, uint32_t& fourcc) const
{
    const Entry& e = this->registry[index];
    fourcc = e.fourcc;
    return e.name.IsEmpty() ? 0 : e.name.Get();
}

//------------------------------------------------------------------------------
const zVariable&
zVariableServer::GlobalOrDie(zVariable::Handle h, const char* fmt) const
{
    const zVariable* var = this->globalVariableContext.GetVariable(h);
    if (0 == var)
    {
        // The name serves the message only, and a handle without one prints as empty text. fmt
        // needs exactly one %s.
        const char* name = this->GetVariableName(h);
        z_error(fmt, name ? name : "");
    }
    return *var;
}

//------------------------------------------------------------------------------
float
zVariableServer::GetFloatVariable(zVariable::Handle h) const
{
    // GlobalOrDie checks only that the variable exists; its type is asserted by the zVariable
    // getter.
    return this->GlobalOrDie(h, "Variable  %s does not exist in global variable context!").GetFloat();
}

//------------------------------------------------------------------------------
int
zVariableServer::GetIntVariable(zVariable::Handle h) const
{
    return this->GlobalOrDie(h, "Variable '%s' does not exist in global variable context!").GetInt();
}

//------------------------------------------------------------------------------
const char*
zVariableServer::GetStringVariable(zVariable::Handle h) const
{
    // The text belongs to the stored variable and is freed by its next SetString, so a caller that
    // keeps it must copy it.
    return this->GlobalOrDie(h, "Variable '%s' does not exist in global variable context!").GetString();
}

//------------------------------------------------------------------------------
const float*
zVariableServer::GetVectorVariable(zVariable::Handle h) const
{
    // Returns the floats without a type assert, so Float4 and Vector4 both work; a later set of
    // the same handle changes the values behind the pointer.
    return this->GlobalOrDie(h, "Variable '%s' does not exist in global variable context!").GetValueArea();
}

//------------------------------------------------------------------------------
void
zVariableServer::SetFloatVariable(zVariable::Handle h, float val)
{
    // The first set fixes the type: later calls update in place, and SetFloat asserts if the
    // handle holds something else.
    zVariable* var = this->globalVariableContext.GetVariable(h);
    if (var)
    {
        var->SetFloat(val);
    }
    else
    {
        this->globalVariableContext.AddVariable(zVariable(h, val));
    }
}

//------------------------------------------------------------------------------
void
zVariableServer::SetIntVariable(zVariable::Handle h, int val)
{
    zVariable* var = this->globalVariableContext.GetVariable(h);
    if (var)
    {
        var->SetInt(val);
    }
    else
    {
        this->globalVariableContext.AddVariable(zVariable(h, val));
    }
}

//------------------------------------------------------------------------------
void
zVariableServer::SetVectorVariable(zVariable::Handle h, const float val[4])
{
    zVariable* var = this->globalVariableContext.GetVariable(h);
    if (var)
    {
        var->SetVector4(val);
    }
    else
    {
        // The true selects Vector4; as Float4 the variable would fail the assert in SetVector4 on
        // the next call.
        this->globalVariableContext.AddVariable(zVariable(h, val, true));
    }
}

//------------------------------------------------------------------------------
void
zVariableServer::SetStringVariable(zVariable::Handle h, const char* val)
{
    zVariable* var = this->globalVariableContext.GetVariable(h);
    if (var)
    {
        var->SetString(val);
    }
    else
    {
        // The temporary frees its text at the end of the statement; the context keeps its own
        // copy.
        this->globalVariableContext.AddVariable(zVariable(h, val));
    }
}
