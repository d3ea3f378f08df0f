// The whole host contract in one include.
#pragma once

#include "CadHost.h"
#include "CommonUtils.h"
#include "DialogServices.h"
#include "ElementFields.h"
#include "Geometry.h"
#include "HostError.h"
#include "Macro.h"
#include "Model.h"
#include "ModelServer.h"
#include "Params.h"
#include "StoredDefaults.h"
#include "StoredParameters.h"
#include "Use.h"
#include "UserObjects.h"
#include "Variant.h"
