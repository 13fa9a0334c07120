#pragma once
//------------------------------------------------------------------------------
/**
    @class Zephra3::Zephra3Runtime

    Marks the foundation runtime as started for the framework. The
    application opens it during set-up and triggers it once per pass of
    the main loop; a pass without an open runtime is fatal. One instance
    per thread; only the main thread makes one.
*/
#include "foundation/core/refcounted.h"
#include "foundation/core/rttimacros.h"

namespace Zephra3
{
class Zephra3Runtime : public Core::RefCounted
{
    DeclareClass(Zephra3Runtime);
public:
    Zephra3Runtime();
    /// this thread's runtime; asserts that it exists
    static Zephra3Runtime* Instance();
    static bool HasInstance();

    void Open();
    void Close();
    bool IsValid() const { return this->isValid; }
    /// once per main-loop pass
    void Trigger();

protected:
    ~Zephra3Runtime() override;

private:
    bool isValid;
};
} // namespace Zephra3
