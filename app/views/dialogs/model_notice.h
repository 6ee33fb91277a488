// The notice that covers the screen when the console is not the model this
// program is built for.
#pragma once

void model_notice_show();
