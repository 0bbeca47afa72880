// The background and wizard pictures from the package's picture archive.
#pragma once

// Sets BackgroundBitmap and WizardBitmap; both stay 0 when the package has none.
void LoadPictures();
