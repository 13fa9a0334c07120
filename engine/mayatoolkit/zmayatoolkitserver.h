#pragma once
//------------------------------------------------------------------------------
/**
    @class zMayaToolkitServer

    The modelling tool's live-edit link (kernel class "zmayatoolkitserver",
    one instance): its one script command "changemayashaderparameter"
    (shader name, kind, parameter id, value) changes a shader parameter
    ("common") or a particle-emitter setting ("particle2") on every
    material node of the node list's entries whose tool shader name is the
    given one. The application creates it at "/sys/servers/mayatoolkit",
    where a tool reaches it through the remote link.

    The values come from outside: a value not of its parameter's form, a
    UV-stretch layer outside 0..7 or a texture that does not resolve inside
    the data tree's texture folders gets one message naming the parameter
    and changes nothing.
*/
#include "engine/kernel/zroot.h"

class zClass;

class zMayaToolkitServer : public zRoot
{
public:
    zMayaToolkitServer();
    static zMayaToolkitServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual void Open();
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the command: every matching material node of the node list
    void ChangeShaderParameter(const char* shaderName, const char* kind, const char* paramId, const char* value);

protected:
    ~zMayaToolkitServer() override;

private:
    static zMayaToolkitServer* Singleton;

    bool isOpen;
    zClass* materialNodeClass;
    zClass* multiLayeredNodeClass;
    zClass* particleNodeClass;
};
