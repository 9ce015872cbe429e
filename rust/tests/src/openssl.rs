//! Real inputs for the tests, made by openssl in a scratch directory.

use std::path::PathBuf;
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};

/// A directory of its own under the system's temporary directory, removed
/// on drop.
pub struct Scratch {
    dir: PathBuf,
}

impl Scratch {
    pub fn new(name: &str) -> Scratch {
        static COUNT: AtomicUsize = AtomicUsize::new(0);
        let n = COUNT.fetch_add(1, Ordering::Relaxed);
        let dir = std::env::temp_dir().join(format!("tlvderive-{name}-{}-{n}", std::process::id()));
        let _ = std::fs::remove_dir_all(&dir);
        std::fs::create_dir_all(&dir).expect("scratch directory");
        Scratch { dir }
    }

    pub fn path(&self, file: &str) -> String {
        self.dir.join(file).to_str().expect("UTF-8 temporary path").to_owned()
    }

    /// Runs openssl with `args`, in which `@name` stands for the file `name`
    /// of this directory; panics with openssl's message when it fails.
    pub fn openssl(&self, args: &[&str]) {
        let args: Vec<String> = args
            .iter()
            .map(|a| match a.strip_prefix('@') {
                Some(file) => self.path(file),
                None => (*a).to_owned(),
            })
            .collect();
        let out = Command::new("openssl").args(&args).output().expect("openssl runs (package openssl)");
        assert!(
            out.status.success(),
            "openssl {}: {}",
            args.join(" "),
            String::from_utf8_lossy(&out.stderr)
        );
    }

    /// Whether openssl accepts `args` (its exit status).
    pub fn openssl_accepts(&self, args: &[&str]) -> bool {
        let args: Vec<String> = args
            .iter()
            .map(|a| a.strip_prefix('@').map_or_else(|| (*a).to_owned(), |f| self.path(f)))
            .collect();
        Command::new("openssl").args(&args).output().map(|o| o.status.success()).unwrap_or(false)
    }

    pub fn read(&self, file: &str) -> Vec<u8> {
        std::fs::read(self.path(file)).unwrap_or_else(|e| panic!("{file}: {e}"))
    }

    pub fn write(&self, file: &str, bytes: &[u8]) {
        std::fs::write(self.path(file), bytes).unwrap_or_else(|e| panic!("{file}: {e}"))
    }
}

impl Drop for Scratch {
    fn drop(&mut self) {
        let _ = std::fs::remove_dir_all(&self.dir);
    }
}
