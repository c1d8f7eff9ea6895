#ifndef TMY_RUNTIME_H
#define TMY_RUNTIME_H

// The whole runtime of the protocol library in one include.
#include "TmyBitSet.h"
#include "TmyByteQueue.h"
#include "TmyDebug.h"
#include "TmyFatal.h"
#include "TmyHash.h"
#include "TmyIpAddress.h"
#include "TmyList.h"
#include "TmyNdr.h"
#include "TmyObject.h"
#include "TmyOctets.h"

#endif
