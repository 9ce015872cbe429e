//! What an owned copy of an `Any` costs: one allocation the size of its
//! content, never freed (the docs of `ToStatic` and `Any` say so).

use std::alloc::{GlobalAlloc, Layout, System};
use std::cell::Cell;

use tlvkit::{Any, ToStatic};

struct Counting;

thread_local! {
    // (allocations, bytes) on this thread.
    static ALLOCATED: Cell<(usize, usize)> = const { Cell::new((0, 0)) };
}

unsafe impl GlobalAlloc for Counting {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        let _ = ALLOCATED.try_with(|a| {
            let (n, bytes) = a.get();
            a.set((n + 1, bytes + layout.size()));
        });
        unsafe { System.alloc(layout) }
    }

    unsafe fn dealloc(&self, ptr: *mut u8, layout: Layout) {
        unsafe { System.dealloc(ptr, layout) }
    }
}

#[global_allocator]
static GLOBAL: Counting = Counting;

fn allocated_by(f: impl FnOnce()) -> (usize, usize) {
    let before = ALLOCATED.with(Cell::get);
    f();
    let after = ALLOCATED.with(Cell::get);
    (after.0 - before.0, after.1 - before.1)
}

#[test]
fn a_copy_allocates_its_content_once_and_an_empty_one_nothing() {
    // (element, content length)
    let cases: &[(&[u8], usize)] =
        &[(&[0x05, 0x00], 0), (&[0x13, 0x02, b'U', b'S'], 2), (&[0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00], 3)];
    for (bytes, len) in cases {
        let (_, any) = Any::from_ber(bytes).unwrap();
        let mut copy = None;
        let cost = allocated_by(|| copy = Some(any.to_static()));
        assert_eq!(cost, (usize::from(*len > 0), *len), "{bytes:02x?}");
        assert_eq!(copy.unwrap().data, any.data);
    }
}
