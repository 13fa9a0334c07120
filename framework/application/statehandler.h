#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::StateHandler

    One named state of the application. The application enters it, calls
    OnFrame once per pass of its main loop and leaves it. OnFrame answers
    the name of the state to run next: its own name to stay.
*/
#include "framework/foundation/refcounted.h"

namespace Application
{
class StateHandler : public Foundation::RefCounted
{
    FoundationDeclareClass(StateHandler);
public:
    StateHandler();

    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }

    /// added to the application
    virtual void OnAttachToApplication();
    /// removed from the application
    virtual void OnRemoveFromApplication();
    /// entered; prevState is empty for the first state
    virtual void OnStateEnter(const zString& prevState);
    /// left for nextState
    virtual void OnStateLeave(const zString& nextState);
    /// one frame; the name of the state to run next (empty here)
    virtual zString OnFrame();
    /// during a world load, before the world is set up
    virtual void OnLoadBefore();
    /// during a world load, after the world is set up
    virtual void OnLoadAfter();

protected:
    ~StateHandler() override;

private:
    zString name;
};
} // namespace Application
