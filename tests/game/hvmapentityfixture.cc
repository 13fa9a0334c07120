//------------------------------------------------------------------------------
//  hvmapentityfixture.cc
//------------------------------------------------------------------------------
#include "hvmapentityfixture.h"

// Supplies the class definitions, based on the port, that creating a message log needs.
FoundationImplementClass(HvMapEntityTest::MsgLog, Message::Port);
