/*
 * Shows a string-table text by loading it through the host's LoadText.
 */
#include "extract/extract_host.h"

void ExtractHost::ShowTableText(u32 captionId, u32 textId, MessageIcon icon) {
  ShowMessage(captionId, LoadText(textId), icon);
}
