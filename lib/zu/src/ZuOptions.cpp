/*
 * Carries the permission flags as one 16-bit word each way.
 */
#include "ZuOptions.h"

#include "TmyNdr.h"

void ZuOptions::Write(TmyNdrOut& out) const { out.PutU16(flags_, 1); }

bool ZuOptions::Read(TmyNdrIn& in) { return in.GetU16(&flags_, 1) != 0; }
