// Includes below its own folder, which is allowed.
#pragma once

#include "economy/Wallet.h"
#include "flow/Other.h"
