// The browser's half of WebPlatform.h, linked into the page's program. The page (index.html) installs
// the Module.longshot* hooks these call; without them (a page of someone else's) they do nothing.
mergeInto(LibraryManager.library, {
  // SDL's audio and its timers call these from JavaScript; naming them here keeps them in the program.
  longshot_web_open__deps: ['$autoResumeAudioContext', '$dynCall'],
  longshot_web_open: function (address) {
    var url = UTF8ToString(address);
    var tab = window.open(url, '_blank');
    if (!tab) return 0;
    tab.opener = null; // the opened page cannot reach back into the game
    return 1;
  },
  longshot_web_keep_awake: function (on) {
    if (Module['longshotKeepAwake']) Module['longshotKeepAwake'](!!on);
  },
  longshot_web_store_committed: function () {
    if (Module['longshotStoreCommitted']) Module['longshotStoreCommitted']();
  },
});
