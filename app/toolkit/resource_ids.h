// Identifiers of the executable's resources, shared by the resource script
// and the code.
#pragma once

#define IDS_OK_BUTTON 100
#define IDS_APPLICATION_ERROR 101
#define IDS_FATAL_FAULT_FORMAT 102
#define IDS_RESOURCE_NOT_FOUND 103
#define IDS_WINDOW_NOT_CREATED 104
#define IDS_CLASS_NOT_REGISTERED 105
