#include "PeopleFrame.h"

IMPLEMENT_DYNCREATE(CPplManager, CPlaceholderPane)
