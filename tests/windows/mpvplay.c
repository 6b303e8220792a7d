/* Plays one address with the Windows build of libmpv, as the app's player
 * opens streams, and reports the codec and audio output it got:
 *   mpvplay.exe ADDRESS SECONDS AO
 * Exits 0 once SECONDS of playback went by without an error. */
#include <mpv/client.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: mpvplay ADDRESS SECONDS AO\n");
        return 2;
    }
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return 2;
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "video", "no");
    mpv_set_option_string(mpv, "ao", argv[3]);
    mpv_set_option_string(mpv, "terminal", "yes");
    mpv_set_option_string(mpv, "msg-level", "all=error");
    if (mpv_initialize(mpv) < 0)
        return 3;
    const char *load[] = {"loadfile", argv[1], NULL};
    mpv_command(mpv, load);
    mpv_observe_property(mpv, 0, "playback-time", MPV_FORMAT_DOUBLE);
    const double wanted = atof(argv[2]);
    int status = 1;
    for (;;) {
        mpv_event *event = mpv_wait_event(mpv, 30);
        if (event->event_id == MPV_EVENT_NONE) {
            printf("nothing happened for 30 s\n");
            break;
        }
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
            char *codec = mpv_get_property_string(mpv, "audio-codec-name");
            char *output = mpv_get_property_string(mpv, "current-ao");
            printf("playing %s through %s\n", codec ? codec : "?", output ? output : "?");
            mpv_free(codec);
            mpv_free(output);
        }
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            mpv_event_property *property = event->data;
            if (property->format == MPV_FORMAT_DOUBLE && *(double *)property->data >= wanted) {
                status = 0;
                break;
            }
        }
        if (event->event_id == MPV_EVENT_END_FILE) {
            mpv_event_end_file *end = event->data;
            printf("ended early: %s\n", mpv_error_string(end->error));
            break;
        }
    }
    mpv_terminate_destroy(mpv);
    return status;
}
