# The app's audio-only libmpv (sourced, not run): what it needs of FFmpeg,
# for every platform it is built for, and where the Linux build finds it.
# FFmpeg gets what opens, demuxes, decodes and resamples radio streams (MP3,
# AAC, Ogg/Opus/Vorbis, FLAC, HLS) and runs the player's loudness filters.
# Nothing else is built; the TLS library is each platform's own.
ffmpeg_audio_only=(
  --disable-programs --disable-doc --disable-debug --disable-autodetect
  --enable-network --enable-zlib
  --disable-everything --disable-avdevice --disable-postproc
  --enable-protocol=file,http,https,tcp,tls,hls,crypto,data,pipe
  --enable-demuxer=mp3,aac,ogg,flac,wav,mov,matroska,hls,mpegts,adts,latm,asf,pcm_s16le,concat
  --enable-decoder=mp3,mp3float,mp2,mp2float,aac,aac_fixed,aac_latm,opus,vorbis,flac,pcm_s16le,pcm_s16be,pcm_f32le,alac,wmav2
  --enable-parser=mpegaudio,aac,aac_latm,opus,vorbis,flac
  --enable-filter=aresample,aformat,anull,abuffer,abuffersink,volume,atempo,scale,format,null,buffer,buffersink,dynaudnorm,loudnorm
  --enable-bsf=aac_adtstoasc
)

# audio_libmpv_dir : prints the folder of the audio-only libmpv for Linux,
# built first where this machine lacks it (scripts/linux-libmpv); prints
# nothing, and says why, where it cannot be built or TAVURO_SYSTEM_LIBMPV=1
# asks for the system's.
audio_libmpv_dir() {
  [ "${TAVURO_SYSTEM_LIBMPV:-0}" = 1 ] && return 0
  local here; here="$(dirname "${BASH_SOURCE[0]}")/../linux-libmpv"
  if ! "$here" 2> >(sed 's/^/  /' >&2); then
    echo "the audio-only libmpv could not be built: the system's libmpv is used" >&2
  fi
}
