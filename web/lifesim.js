// What the browser build asks of the page: the save kept in IndexedDB,
// addresses opened, texts shared or copied, and the phone's keyboard.
// Linked into the game with --js-library.
mergeInto(LibraryManager.library, {
  // Copies the save's files from the page's file system to IndexedDB: at
  // most one copy at a time, the save marked dirty while one runs and copied
  // again when it ends, and copied at once when the page is hidden or left.
  $lifesimSave: {
    db: null,
    folder: '',
    busy: false,
    dirty: false,
    copies: 0,
    copy: function () {
      var save = lifesimSave;
      if (!save.db) { save.dirty = true; return; }
      save.busy = true;
      save.dirty = false;
      var tx = save.db.transaction('files', 'readwrite');
      var files = tx.objectStore('files');
      var names = FS.readdir(save.folder).filter(function (n) { return n !== '.' && n !== '..'; });
      files.clear();
      names.forEach(function (name) {
        var path = save.folder + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) files.put(FS.readFile(path), name);
      });
      var done = function () {
        save.busy = false;
        save.copies++;
        if (save.dirty) save.copy();
      };
      tx.oncomplete = done;
      tx.onabort = tx.onerror = function () {
        console.warn('lifesim: the save could not be copied to the browser\'s storage: ' + (tx.error || 'aborted'));
        save.dirty = true;
        done();
      };
      // Handed to the browser at once rather than when this task ends.
      if (tx.commit) tx.commit();
    },
  },

  lifesim_save_committed__deps: ['$lifesimSave'],
  lifesim_save_committed: function () {
    if (lifesimSave.busy) lifesimSave.dirty = true;
    else lifesimSave.copy();
  },

  // Opens the save's database and watches for the page going away; the
  // files were put in place before the game started (see the page's Module).
  lifesim_save_attach__deps: ['$lifesimSave'],
  lifesim_save_attach: function (folder) {
    var save = lifesimSave;
    save.folder = UTF8ToString(folder);
    save.db = Module.lifesimSaveDb || null;
    var leaving = function () { if (save.dirty || save.busy) save.copy(); };
    window.addEventListener('pagehide', leaving);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') leaving();
    });
    Module.lifesimSaveState = function () {
      return { busy: save.busy, dirty: save.dirty, copies: save.copies, attached: !!save.db };
    };
    return save.db ? 1 : 0;
  },

  // A new tab for the address, from the player's click (the browser allows
  // it for a moment after one). False when the browser refused.
  lifesim_open: function (address) {
    var w = window.open(UTF8ToString(address), '_blank');
    if (!w) return 0;
    try { w.opener = null; } catch (e) {}
    return 1;
  },

  lifesim_can_share: function () {
    return typeof navigator.share === 'function' ? 1 : 0;
  },

  lifesim_share: function (title, text) {
    var data = { title: UTF8ToString(title), text: UTF8ToString(text) };
    navigator.share(data).catch(function (e) {
      if (e && e.name !== 'AbortError') console.warn('lifesim: sharing failed: ' + e);
    });
  },

  lifesim_copy: function (text) {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch(function (e) {
        console.warn('lifesim: the clipboard refused the text: ' + e);
      });
      return 1;
    }
    var area = document.createElement('textarea');
    area.value = value;
    document.body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = document.execCommand('copy'); } catch (e) {}
    area.remove();
    return ok ? 1 : 0;
  },

  // The phone's keyboard comes up while a text field of the game has the
  // focus: a hidden input of the page takes the focus and hands what is
  // typed into it to the game as text.
  lifesim_keyboard: function (shown) {
    var input = document.getElementById('typing');
    if (!input) return;
    if (shown) {
      if (document.activeElement !== input) input.focus({ preventScroll: true });
    } else if (document.activeElement === input) {
      input.blur();
    }
  },
});
