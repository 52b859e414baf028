// The module the app loads when a photo is first taken (see LoadedCameras): the cameras
// through QtMultimedia, whose libraries then load with it instead of with the app.
#include "QtCameras.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kova::app::Cameras *kovaMakeCameras()
{
    return new kova::app::QtCameras;
}
